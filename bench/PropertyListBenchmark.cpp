// Property-list conversion, measured against plistutil (libplist): an 18 MB XML list of 1,500 entries
// (strings, integers, reals, dates, data of 100-3,000 bytes, arrays and nested dictionaries), made
// deterministically, converted to binary, and its binary form converted to XML. Each conversion runs in a
// process of its own, this program's (read with CFPropertyListCreateWithData, written with
// CFPropertyListCreateData) or plistutil's, so that each one's whole time is measured with its peak
// resident memory (peak_MB, as /usr/bin/time reports it); work_ms is this program's conversion without its start.
// Run interleaved:
//   --benchmark_enable_random_interleaving=true --benchmark_repetitions=15
// With CORVANE_KEEP_FIXTURE set the two files stay in the temporary folder, for a profiler to run
// "property_list_benchmark --convert <from> <to> bin|xml" on.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"

extern char** environ;

namespace fs = std::filesystem;
using CoreFoundation::Owned;

namespace {

constexpr int kEntries = 1500;

uint64_t next(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

class ListMaker {
public:
    Owned<CFDictionaryRef> Make() {
        Owned<CFMutableDictionaryRef> top = dictionary();
        for (int i = 0; i < kEntries; ++i) set(top.get(), "entry " + std::to_string(i), entry(i).get());
        return Owned<CFDictionaryRef>(top.take());
    }

private:
    static Owned<CFMutableDictionaryRef> dictionary() {
        return Owned<CFMutableDictionaryRef>(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    }
    static Owned<CFStringRef> string(const std::string& text) {
        return Owned<CFStringRef>(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
    }
    static void set(CFMutableDictionaryRef into, const std::string& key, CFTypeRef value) {
        CFDictionarySetValue(into, string(key).get(), value);
    }
    Owned<CFDataRef> data() {
        std::vector<uint8_t> bytes(100 + next(state_) % 2901);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(next(state_));
        return Owned<CFDataRef>(CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size())));
    }
    Owned<CFNumberRef> integer() {
        long long value = static_cast<long long>(next(state_) >> (next(state_) % 64));
        return Owned<CFNumberRef>(CFNumberCreate(nullptr, kCFNumberLongLongType, &value));
    }
    Owned<CFNumberRef> real() {
        double value = static_cast<double>(next(state_) % 1000000007) / 7919.0;
        return Owned<CFNumberRef>(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
    }
    Owned<CFStringRef> words() {
        std::string text;
        for (uint64_t i = 3 + next(state_) % 20; i > 0; --i) text += std::to_string(next(state_) % 100000) + (i % 4 ? " Wort " : " café ");
        return string(text);
    }
    Owned<CFArrayRef> array(std::vector<Owned<CFTypeRef>> values) {
        std::vector<CFTypeRef> elements;
        for (const auto& value : values) elements.push_back(value.get());
        return Owned<CFArrayRef>(CFArrayCreate(nullptr, elements.data(), static_cast<CFIndex>(elements.size()), &kCFTypeArrayCallBacks));
    }

    Owned<CFDictionaryRef> entry(int i) {
        Owned<CFMutableDictionaryRef> entry = dictionary(), nested = dictionary();
        set(entry.get(), "name", words().get());
        set(entry.get(), "count", integer().get());
        set(entry.get(), "ratio", real().get());
        Owned<CFDateRef> date(CFDateCreate(nullptr, static_cast<double>(next(state_) % 2000000000) - 1e9));
        set(entry.get(), "modified", date.get());
        set(entry.get(), "blob", data().get());
        set(entry.get(), "flag", i % 3 ? kCFBooleanTrue : kCFBooleanFalse);
        std::vector<Owned<CFTypeRef>> items;
        for (int k = 0; k < 4; ++k) items.emplace_back(words().take());
        for (int k = 0; k < 4; ++k) items.emplace_back(integer().take());
        items.emplace_back(data().take());
        set(entry.get(), "items", array(std::move(items)).get());
        set(nested.get(), "label", words().get());
        set(nested.get(), "payload", data().get());
        std::vector<Owned<CFTypeRef>> reals;
        for (int k = 0; k < 40; ++k) reals.emplace_back(real().take());
        for (int k = 0; k < 60; ++k) reals.emplace_back(integer().take());
        set(nested.get(), "samples", array(std::move(reals)).get());
        set(entry.get(), "details", nested.get());
        return Owned<CFDictionaryRef>(entry.take());
    }

    uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

std::string readFile(const std::string& path) {
    std::string bytes(fs::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void writeFile(const std::string& path, CFDataRef data) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), CFDataGetLength(data));
}

// The list in both formats, written once into a folder of the run's own.
struct Fixture {
    Fixture() {
        folder = (fs::temp_directory_path() / ("corvane-plist-bench-" + std::to_string(getpid()))).string();
        fs::create_directories(folder);
        Owned<CFDictionaryRef> list = ListMaker().Make();
        Owned<CFDataRef> xmlData(CFPropertyListCreateData(nullptr, list.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
        Owned<CFDataRef> binaryData(CFPropertyListCreateData(nullptr, list.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
        writeFile(xml = folder + "/list.xml.plist", xmlData.get());
        writeFile(binary = folder + "/list.binary.plist", binaryData.get());
        std::printf("fixture: XML %.1f MB, binary %.1f MB\n", static_cast<double>(fs::file_size(xml)) / 1e6,
                    static_cast<double>(fs::file_size(binary)) / 1e6);
    }
    ~Fixture() {
        if (!std::getenv("CORVANE_KEEP_FIXTURE")) fs::remove_all(folder);
    }
    std::string folder, xml, binary;
};

Fixture& fixture() {
    static Fixture made;
    return made;
}

// In the child: one conversion through the layer, from the file to the file in the format named.
int convert(const std::string& from, const std::string& to, const std::string& format) {
    auto begin = std::chrono::steady_clock::now();
    Owned<CFDataRef> input;
    {
        std::string bytes = readFile(from);
        input = Owned<CFDataRef>(CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    }
    Owned<CFPropertyListRef> list(CFPropertyListCreateWithData(nullptr, input.get(), kCFPropertyListImmutable, nullptr, nullptr));
    if (!list.get()) return 1;
    Owned<CFDataRef> output(CFPropertyListCreateData(nullptr, list.get(),
                                                     format == "bin" ? kCFPropertyListBinaryFormat_v1_0 : kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    if (!output.get()) return 1;
    writeFile(to, output.get());
    std::ofstream(to + ".seconds") << std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return 0;
}

struct Run {
    double seconds = -1;
    double peakMB = 0;
};

// The program run to its end under /usr/bin/time, which reports its peak: a child's own maxrss starts at
// the peak of the process it was forked from, this large one.
Run runChild(const std::vector<std::string>& command) {
    std::string peakFile = fixture().folder + "/peak";
    std::vector<std::string> words = {"/usr/bin/time", "-f", "%M", "-o", peakFile};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    Run run;
    auto begin = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    double kilobytes = 0;
    std::ifstream(peakFile) >> kilobytes;
    run.peakMB = kilobytes / 1024.0;
    return run;
}

std::string self() { return fs::read_symlink("/proc/self/exe").string(); }

void measure(benchmark::State& state, bool ours, bool toBinary) {
    const std::string& from = toBinary ? fixture().xml : fixture().binary;
    std::string to = fixture().folder + (ours ? "/ours" : "/libplist") + (toBinary ? ".binary" : ".xml");
    std::string format = toBinary ? "bin" : "xml";
    std::vector<std::string> words = ours ? std::vector<std::string>{self(), "--convert", from, to, format}
                                          : std::vector<std::string>{"plistutil", "-i", from, "-o", to, "-f", format};
    double peak = 0, work = 0;
    for (auto _ : state) {
        Run run = runChild(words);
        if (run.seconds < 0) {
            state.SkipWithError("the conversion failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMB);
        work = run.seconds;
        if (ours) std::ifstream(to + ".seconds") >> work;
    }
    state.counters["peak_MB"] = peak;
    // The conversion alone, without the start of the process (GNUstep's, for this program).
    state.counters["work_ms"] = work * 1e3;
}

void OursXMLToBinary(benchmark::State& state) { measure(state, true, true); }
void LibplistXMLToBinary(benchmark::State& state) { measure(state, false, true); }
void OursBinaryToXML(benchmark::State& state) { measure(state, true, false); }
void LibplistBinaryToXML(benchmark::State& state) { measure(state, false, false); }

BENCHMARK(OursXMLToBinary)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LibplistXMLToBinary)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OursBinaryToXML)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LibplistBinaryToXML)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--convert") return convert(argv[2], argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
