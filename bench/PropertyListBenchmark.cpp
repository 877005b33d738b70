// Property-list conversion, measured against plistutil (libplist): an 18 MB XML list of 1,500 entries
// (strings, integers, reals, dates, data of 100-3,000 bytes, arrays and nested dictionaries), made
// deterministically, converted to binary, and its binary form converted to XML; the same both ways for a
// 13 MB XML list of many small objects (short strings, small dictionaries); a tiny list converted
// the same way, which shows each program's start (and read by GNUstep alone, the start of any client of its
// Foundation); and the list as a 20 MB text (OpenStep) list, read by the
// layer's text reader and by GNUstep's parser alone. Each run is a process of its own, under /usr/bin/time:
// the layer's plain C client (CFPropertyListCreateWithData, CFPropertyListCreateData), plistutil, or a
// program over GNUstep without the layer. Each one's whole time is measured with its peak resident memory
// (peak_MB); work_ms is the time of the client's calls of the layer (of GNUstep's parser), once the file's
// bytes are in memory, without the start of the process.
// Run interleaved:
//   --benchmark_enable_random_interleaving=true --benchmark_repetitions=15
// With CORVANE_KEEP_FIXTURE set the files stay in the temporary folder, for a profiler to run the client on.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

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

// A list of many small objects: 1,500 entries, each with 5-40 small dictionaries and 5-40 short strings,
// where the cost of each object, not of its bytes, is what a conversion pays.
class SmallObjectsMaker {
public:
    Owned<CFDictionaryRef> Make() {
        Owned<CFMutableDictionaryRef> top = dictionary();
        for (int i = 0; i < kEntries; ++i) set(top.get(), "entry " + std::to_string(i), entry().get());
        return Owned<CFDictionaryRef>(top.take());
    }

private:
    static Owned<CFMutableDictionaryRef> dictionary() {
        return Owned<CFMutableDictionaryRef>(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    }
    static Owned<CFMutableArrayRef> array() { return Owned<CFMutableArrayRef>(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)); }
    static Owned<CFStringRef> string(const std::string& text) {
        return Owned<CFStringRef>(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
    }
    static void set(CFMutableDictionaryRef into, const std::string& key, CFTypeRef value) {
        CFDictionarySetValue(into, string(key).get(), value);
    }
    Owned<CFStringRef> word(const char* before, const char* after) {
        return string(before + std::to_string(next(state_) % 10000000) + after);
    }
    Owned<CFNumberRef> integer() {
        long long value = static_cast<long long>(next(state_) % 10000000000);
        return Owned<CFNumberRef>(CFNumberCreate(nullptr, kCFNumberLongLongType, &value));
    }
    int count() { return 5 + static_cast<int>(next(state_) % 36); }

    Owned<CFDictionaryRef> entry() {
        Owned<CFMutableDictionaryRef> entry = dictionary();
        Owned<CFMutableArrayRef> items = array(), tags = array();
        for (int k = count(); k > 0; --k) {
            Owned<CFMutableDictionaryRef> item = dictionary();
            set(item.get(), "name", word("Take ", ".wav").get());
            set(item.get(), "kind", string(kKinds[next(state_) % std::size(kKinds)]).get());
            set(item.get(), "size", integer().get());
            set(item.get(), "folder", word("Audio Files/", "").get());
            set(item.get(), "on", next(state_) % 2 ? kCFBooleanTrue : kCFBooleanFalse);
            CFArrayAppendValue(items.get(), item.get());
        }
        for (int k = count(); k > 0; --k) CFArrayAppendValue(tags.get(), word("tag ", "").get());
        set(entry.get(), "items", items.get());
        set(entry.get(), "tags", tags.get());
        return Owned<CFDictionaryRef>(entry.take());
    }

    static constexpr const char* kKinds[] = {"audio", "session", "fade", "plug-in", "video"};
    uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

void writeFile(const std::string& path, CFDataRef data) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), CFDataGetLength(data));
}

// A list as a text (OpenStep) list: strings quoted, numbers and dates as strings, data in hex.
class TextWriter {
public:
    std::string Write(CFTypeRef list) {
        value(list);
        return std::move(out_);
    }

private:
    void quoted(const std::string& text) {
        out_ += '"';
        for (char c : text) {
            if (c == '"' || c == '\\') out_ += '\\';
            out_ += c;
        }
        out_ += '"';
    }

    void value(CFTypeRef object) {
        CFTypeID type = CFGetTypeID(object);
        char piece[64];
        if (type == CFStringGetTypeID()) {
            CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(static_cast<CFStringRef>(object)), kCFStringEncodingUTF8) + 1;
            std::string text(static_cast<std::size_t>(size), '\0');
            CFStringGetCString(static_cast<CFStringRef>(object), text.data(), size, kCFStringEncodingUTF8);
            text.resize(std::strlen(text.c_str()));
            quoted(text);
        } else if (type == CFNumberGetTypeID()) {
            double number = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(object), kCFNumberDoubleType, &number);
            std::snprintf(piece, sizeof piece, "%.17g", number);
            out_ += piece;
        } else if (type == CFBooleanGetTypeID()) {
            out_ += CFBooleanGetValue(static_cast<CFBooleanRef>(object)) ? "YES" : "NO";
        } else if (type == CFDateGetTypeID()) {
            std::snprintf(piece, sizeof piece, "\"%.0f\"", CFDateGetAbsoluteTime(static_cast<CFDateRef>(object)));
            out_ += piece;
        } else if (type == CFDataGetTypeID()) {
            out_ += '<';
            const uint8_t* bytes = CFDataGetBytePtr(static_cast<CFDataRef>(object));
            for (CFIndex i = 0; i < CFDataGetLength(static_cast<CFDataRef>(object)); ++i) {
                std::snprintf(piece, sizeof piece, "%02x", bytes[i]);
                out_ += piece;
                if (i % 4 == 3) out_ += ' ';
            }
            out_ += '>';
        } else if (type == CFArrayGetTypeID()) {
            auto array = static_cast<CFArrayRef>(object);
            out_ += "(\n";
            for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
                if (i) out_ += ",\n";
                value(CFArrayGetValueAtIndex(array, i));
            }
            out_ += "\n)";
        } else {
            auto dictionary = static_cast<CFDictionaryRef>(object);
            std::vector<const void*> keys(static_cast<std::size_t>(CFDictionaryGetCount(dictionary))), values(keys.size());
            CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
            out_ += "{\n";
            for (std::size_t i = 0; i < keys.size(); ++i) {
                value(keys[i]);
                out_ += " = ";
                value(values[i]);
                out_ += ";\n";
            }
            out_ += '}';
        }
    }

    std::string out_;
};

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The list in both formats and as text, and a tiny list, written once into a folder of the run's own.
struct Fixture {
    Fixture() {
        folder = (fs::temp_directory_path() / ("corvane-plist-bench-" + std::to_string(getpid()))).string();
        fs::create_directories(folder);
        Owned<CFDictionaryRef> list = ListMaker().Make();
        Owned<CFDataRef> xmlData(CFPropertyListCreateData(nullptr, list.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
        Owned<CFDataRef> binaryData(CFPropertyListCreateData(nullptr, list.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
        writeFile(xml = folder + "/list.xml.plist", xmlData.get());
        writeFile(binary = folder + "/list.binary.plist", binaryData.get());
        writeFile(text = folder + "/list.text.plist", TextWriter().Write(list.get()));
        Owned<CFDictionaryRef> small = SmallObjectsMaker().Make();
        Owned<CFDataRef> smallXMLData(CFPropertyListCreateData(nullptr, small.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
        Owned<CFDataRef> smallBinaryData(CFPropertyListCreateData(nullptr, small.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
        writeFile(smallXML = folder + "/small.xml.plist", smallXMLData.get());
        writeFile(smallBinary = folder + "/small.binary.plist", smallBinaryData.get());
        writeFile(tiny = folder + "/tiny.xml.plist",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>b</string></dict></plist>\n");
        std::printf("fixture: XML %.1f MB, binary %.1f MB, text %.1f MB; small objects: XML %.1f MB, binary %.1f MB\n",
                    megabytes(xml), megabytes(binary), megabytes(text), megabytes(smallXML), megabytes(smallBinary));
    }
    ~Fixture() {
        if (!std::getenv("CORVANE_KEEP_FIXTURE")) fs::remove_all(folder);
    }
    static double megabytes(const std::string& path) { return static_cast<double>(fs::file_size(path)) / 1e6; }
    std::string folder, xml, binary, text, tiny, smallXML, smallBinary;
};

Fixture& fixture() {
    static Fixture made;
    return made;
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

// Runs the command as one iteration each time: its whole time, its peak memory and, for the layer's and
// GNUstep's programs, the work they timed themselves in "<input>.seconds".
void measure(benchmark::State& state, std::vector<std::string> command, const std::string& input, bool timesItself) {
    double peak = 0, work = 0;
    for (auto _ : state) {
        Run run = runChild(command);
        if (run.seconds < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMB);
        work = run.seconds;
        if (timesItself) std::ifstream(input + ".seconds") >> work;
    }
    state.counters["peak_MB"] = peak;
    state.counters["work_ms"] = work * 1e3;
}

void convert(benchmark::State& state, bool ours, const std::string& from, const std::string& format) {
    std::string to = fixture().folder + (ours ? "/ours." : "/libplist.") + format;
    measure(state,
            ours ? std::vector<std::string>{CORVANE_PROPERTY_LIST_CLIENT, "convert", from, to, format}
                 : std::vector<std::string>{"plistutil", "-i", from, "-o", to, "-f", format},
            from, ours);
}

void OursXMLToBinary(benchmark::State& state) { convert(state, true, fixture().xml, "bin"); }
void LibplistXMLToBinary(benchmark::State& state) { convert(state, false, fixture().xml, "bin"); }
void OursBinaryToXML(benchmark::State& state) { convert(state, true, fixture().binary, "xml"); }
void LibplistBinaryToXML(benchmark::State& state) { convert(state, false, fixture().binary, "xml"); }
void OursSmallObjectsXMLToBinary(benchmark::State& state) { convert(state, true, fixture().smallXML, "bin"); }
void LibplistSmallObjectsXMLToBinary(benchmark::State& state) { convert(state, false, fixture().smallXML, "bin"); }
void OursSmallObjectsBinaryToXML(benchmark::State& state) { convert(state, true, fixture().smallBinary, "xml"); }
void LibplistSmallObjectsBinaryToXML(benchmark::State& state) { convert(state, false, fixture().smallBinary, "xml"); }
void OursTinyXMLToBinary(benchmark::State& state) { convert(state, true, fixture().tiny, "bin"); }
void LibplistTinyXMLToBinary(benchmark::State& state) { convert(state, false, fixture().tiny, "bin"); }
void OursTextRead(benchmark::State& state) {
    measure(state, {CORVANE_PROPERTY_LIST_CLIENT, "read", fixture().text}, fixture().text, true);
}
void GNUstepTextRead(benchmark::State& state) { measure(state, {CORVANE_GNUSTEP_READER, fixture().text}, fixture().text, true); }
// What any client of GNUstep's Foundation spends on its start, which the layer's client spends too.
void GNUstepTinyRead(benchmark::State& state) { measure(state, {CORVANE_GNUSTEP_READER, fixture().tiny}, fixture().tiny, true); }

// Long text in an XML list as plain text, as a CDATA section and as a comment, of 1, 10 and 40 MB, read by
// the layer's client: the goal is linear time, a CDATA section or a comment within 1.5x the work_ms of
// plain text of its size. Each file is written once, when its row first runs.
std::string longTextFile(const std::string& form, int64_t megabytes) {
    std::string path = fixture().folder + "/long-" + form + "-" + std::to_string(megabytes) + ".plist";
    if (fs::exists(path)) return path;
    std::string text;
    for (int line = 0; text.size() < static_cast<std::size_t>(megabytes) * 1000000; ++line)
        text += "line " + std::to_string(line) + ": neither markup nor a comment's end, only words and numbers\n";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    if (form == "text") writeFile(path, head + "<string>" + text + "</string></plist>\n");
    if (form == "cdata") writeFile(path, head + "<string><![CDATA[" + text + "]]></string></plist>\n");
    if (form == "comment") writeFile(path, head + "<!--" + text + "--><string>x</string></plist>\n");
    return path;
}

void OursLongTextRead(benchmark::State& state, const char* form) {
    std::string path = longTextFile(form, state.range(0));
    measure(state, {CORVANE_PROPERTY_LIST_CLIENT, "read", path}, path, true);
}

BENCHMARK_CAPTURE(OursLongTextRead, Text, "text")->Arg(1)->Arg(10)->Arg(40)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursLongTextRead, CDATA, "cdata")->Arg(1)->Arg(10)->Arg(40)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursLongTextRead, Comment, "comment")->Arg(1)->Arg(10)->Arg(40)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The user defaults beside a 50 MB domain file, in a home of the run's own: a process that stores a small
// value beside it, against one that stores the 50 MB value itself. Each store is a process of its own
// (this program, with "--store-default"), which times its synchronize into "<home>.seconds".
constexpr char kStoreDefault[] = "--store-default";

std::string defaultsHome() {
    static const std::string home = [] {
        std::string folder = fixture().folder + "/defaults-home";
        fs::create_directories(folder + "/Defaults");
        writeFile(folder + "/GNUstep.conf", "GNUSTEP_USER_DIR=" + folder + "\nGNUSTEP_USER_DEFAULTS_DIR=" + folder + "/Defaults\n");
        setenv("HOME", folder.c_str(), 1);
        setenv("GNUSTEP_CONFIG_FILE", (folder + "/GNUstep.conf").c_str(), 1);
        runChild({fs::read_symlink("/proc/self/exe").string(), kStoreDefault, "large"});
        return folder;
    }();
    return home;
}

// The child's part: stores the value named, a new one each time, and times the synchronize.
int storeDefault(const std::string& which) {
    objc::AutoreleasePool pool;
    objc::Id defaults = objc::send<objc::Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults");
    std::vector<uint8_t> bytes(which == "large" ? 50'000'000 : 8);
    uint64_t state = static_cast<uint64_t>(getpid()) * 0x9E3779B97F4A7C15ull | 1;
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(next(state));
    Owned<CFDataRef> value(CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size())));
    Owned<CFStringRef> key(CFStringCreateWithCString(nullptr, which.c_str(), kCFStringEncodingUTF8));
    objc::send(defaults, "setObject:forKey:", objc::as_id(value.get()), objc::as_id(key.get()));
    auto begin = std::chrono::steady_clock::now();
    bool stored = objc::send<objc::BOOL>(defaults, "synchronize") & 1;
    std::ofstream(std::string(std::getenv("HOME")) + ".seconds") << std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return stored ? 0 : 1;
}

void DefaultsStore(benchmark::State& state, const char* which) {
    std::string home = defaultsHome();
    measure(state, {fs::read_symlink("/proc/self/exe").string(), kStoreDefault, which}, home, true);
}

BENCHMARK_CAPTURE(DefaultsStore, SmallBesideA50MBDomain, "small")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DefaultsStore, The50MBValue, "large")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(OursXMLToBinary)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LibplistXMLToBinary)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OursBinaryToXML)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LibplistBinaryToXML)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OursSmallObjectsXMLToBinary)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LibplistSmallObjectsXMLToBinary)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OursSmallObjectsBinaryToXML)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LibplistSmallObjectsBinaryToXML)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OursTinyXMLToBinary)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LibplistTinyXMLToBinary)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OursTextRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GNUstepTextRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GNUstepTinyRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kStoreDefault) == 0) return storeDefault(argv[2]);
    benchmark::Initialize(&argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
