// A backup's copy, measured against the system's own: a 200 MB tree of 20,000 files, each carrying two
// extended attributes, copied through FolderItemAsyncOperation (polled every 10 ms, as the progress
// timer would, only finer) and through "cp -a", the two alternating with the page cache warm, each into a
// fresh folder removed afterwards (the removal untimed). Each pair's times are printed; the counters give
// the medians and the median of the pairs' ratios async/cp, which should be at most 1.2. The pairs swap
// their order every time, so that neither side always runs just after the other's removal. Repetitions
// (--benchmark_repetitions) each run their own pairs.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/engine/FolderItemAsyncOperation.h"
#include "platform/framework/FolderItem.h"
#include "platform/objc/AutoreleasePool.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 5, kSubfolders = 10, kFilesPerFolder = 400;  // 20,000 files
constexpr std::size_t kMeanFileSize = 10 << 10;                      // about 200 MB in all
constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr int kPairs = 5;  // in each repetition

// Deterministic content: one xorshift stream per file, sizes spread evenly over half to one and a half
// times the mean.
uint64_t next(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// Answers whether the file's volume took its two attributes, as a user's tags and a download's origin.
bool writeFile(const fs::path& file, uint64_t seed, int64_t& bytes) {
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    std::size_t size = kMeanFileSize / 2 + next(state) % (kMeanFileSize + 1);
    std::vector<uint64_t> words((size + 7) / 8);
    for (uint64_t& word : words) word = next(state);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(size));
    bytes += static_cast<int64_t>(size);
    const std::string tags = "red,blue," + std::to_string(seed), origin = "https://example.com/settings/" + std::to_string(seed);
    return setxattr(file.c_str(), "user.xdg.tags", tags.data(), tags.size(), 0) == 0 &&
           setxattr(file.c_str(), "user.xdg.origin.url", origin.data(), origin.size(), 0) == 0;
}

struct Tree {
    fs::path root = fs::temp_directory_path() / ("corvane-copy-bench-" + std::to_string(getpid()));
    fs::path source = root / "Settings";
    int64_t bytes = 0;
    int files = 0;
    bool attributed = true;
    Tree() {
        for (int folder = 0; folder < kFolders; ++folder) {
            for (int sub = 0; sub < kSubfolders; ++sub) {
                fs::path into = source / ("Set " + std::to_string(folder)) / ("Part " + std::to_string(sub));
                fs::create_directories(into);
                for (int n = 0; n < kFilesPerFolder; ++n, ++files)
                    attributed &= writeFile(into / ("File " + std::to_string(n) + ".dat"), static_cast<uint64_t>(files), bytes);
            }
        }
    }
    ~Tree() { fs::remove_all(root); }
    // An empty folder for one copy to land in.
    fs::path freshDestination() const {
        static int made = 0;
        fs::path folder = root / ("copy-" + std::to_string(made++));
        fs::create_directory(folder);
        return folder;
    }
};

Tree& tree() {
    static Tree shared;
    return shared;
}

// The backup's own road: an operation that overwrites and preflights, started once, then polled until
// complete. Answers the operation's error code.
int32_t copyThroughAsyncOperation(const fs::path& source, const fs::path& folder) {
    objc::AutoreleasePool pool;
    auto operation = framework::New<FolderItemAsyncOperation>();
    operation->Overwrite = true;
    operation->Source = framework::New<framework::FolderItem>(source.string());
    operation->Destination = framework::New<framework::FolderItem>(folder.string());
    operation->Copy();
    if (!operation->Started()) return operation->ErrorCode() != 0 ? operation->ErrorCode() : -1;
    for (;;) {
        std::this_thread::sleep_for(kPollInterval);
        operation->UpdateStatus();
        if (operation->Stage() == FolderItemAsyncOperation::StageComplete) return operation->ErrorCode();
    }
}

// "cp -a source folder/name", by argument vector; answers the exit status (-1 when it did not run).
int32_t copyThroughCp(const fs::path& source, const fs::path& folder) {
    std::string target = (folder / source.filename()).string(), from = source.string();
    char* arguments[] = {const_cast<char*>("cp"), const_cast<char*>("-a"), from.data(), target.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "cp", nullptr, nullptr, arguments, environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

using Copier = std::function<int32_t(const fs::path&, const fs::path&)>;

// One copy into a fresh folder: its time in seconds, or a negative number when it failed.
double timedCopy(const Copier& copy) {
    fs::path folder = tree().freshDestination();
    auto begin = std::chrono::steady_clock::now();
    int32_t result = copy(tree().source, folder);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    bool whole = result == 0 && fs::is_directory(folder / tree().source.filename());
    fs::remove_all(folder);
    return whole ? took.count() : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

void AsyncCopyAgainstCpA(benchmark::State& state) {
    if (!tree().attributed) {
        state.SkipWithError("the temporary folder's volume takes no user attributes");
        return;
    }
    if (timedCopy(copyThroughAsyncOperation) < 0 || timedCopy(copyThroughCp) < 0) {  // warm-up, untimed
        state.SkipWithError("a warm-up copy failed");
        return;
    }
    std::vector<double> asyncTimes, cpTimes, ratios;
    for (auto _ : state) {
        bool asyncFirst = asyncTimes.size() % 2 == 0;
        double first = timedCopy(asyncFirst ? Copier(copyThroughAsyncOperation) : Copier(copyThroughCp));
        double second = timedCopy(asyncFirst ? Copier(copyThroughCp) : Copier(copyThroughAsyncOperation));
        double async = asyncFirst ? first : second, cp = asyncFirst ? second : first;
        if (async < 0 || cp < 0) {
            state.SkipWithError("a copy failed");
            return;
        }
        state.SetIterationTime(async + cp);
        asyncTimes.push_back(async);
        cpTimes.push_back(cp);
        ratios.push_back(async / cp);
        std::printf("pair %zu (%s first): async %.1f ms, cp -a %.1f ms, ratio %.3f\n", ratios.size(),
                    asyncFirst ? "async" : "cp", async * 1e3, cp * 1e3, async / cp);
    }
    state.counters["async_ms"] = median(asyncTimes) * 1e3;
    state.counters["cp_ms"] = median(cpTimes) * 1e3;
    state.counters["ratio"] = median(ratios);
    state.counters["files"] = tree().files;
    state.counters["MB"] = static_cast<double>(tree().bytes) / 1e6;
    std::printf("median ratio async/cp over %zu pairs: %.3f (async %.1f ms, cp -a %.1f ms)\n", ratios.size(),
                median(ratios), median(asyncTimes) * 1e3, median(cpTimes) * 1e3);
    std::fflush(stdout);
}

BENCHMARK(AsyncCopyAgainstCpA)->Iterations(kPairs)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
