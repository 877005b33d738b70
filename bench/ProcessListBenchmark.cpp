// The status watch's road, the process list and every process's name through the Process Manager
// wrappers, at about 50 and about 1,000 processes, against reading each process's own /proc entries
// straight (its program file, which tells that it runs a program and gives the name). The
// cost per process should grow at most 1.3 times from the small to the large count, and stand within
// twice the direct reading. The benchmark runs in a process-id name space of its own with its own /proc
// (it needs root, as the tests have), so the counts are its sleeping children's and nobody else's; where
// that is refused it counts the machine's processes too, and says so. The counts alternate, as do the
// two roads: the machine is shared, so the ratios come from the medians of interleaved repetitions. The
// direct reading's own growth is printed beside, as the kernel's cost per process grows with the count.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <limits.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/objc/AutoreleasePool.h"
#include "wrappers/core/Process.h"

extern char** environ;

namespace {

constexpr int kSmall = 50, kLarge = 1000;

std::vector<pid_t> listedIds() {
    std::vector<pid_t> pids;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    while (dirent* entry = proc ? readdir(proc.get()) : nullptr)
        if (std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) pids.push_back(std::atoi(entry->d_name));
    return pids;
}

// Sleeping children, started or ended so that /proc lists about the number asked for.
class Population {
public:
    ~Population() {
        while (!children_.empty()) endOne();
    }

    void Reach(int wanted) {
        int listed = static_cast<int>(listedIds().size());
        for (; listed < wanted; ++listed) startOne();
        for (; listed > wanted && !children_.empty(); --listed) endOne();
    }

private:
    void startOne() {
        char program[] = "/bin/sleep", seconds[] = "3600";
        char* arguments[] = {program, seconds, nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) == 0) children_.push_back(child);
    }
    void endOne() {
        kill(children_.back(), SIGKILL);
        waitpid(children_.back(), nullptr, 0);
        children_.pop_back();
    }

    std::vector<pid_t> children_;
};

Population& population() {
    static Population shared;
    return shared;
}

// Seconds per process, from the processes each iteration met.
void countProcesses(benchmark::State& state, int64_t met) {
    state.counters["processes"] = static_cast<double>(met) / static_cast<double>(state.iterations());
    state.counters["per_process"] =
        benchmark::Counter(static_cast<double>(met), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ProcessListAndNames(benchmark::State& state) {
    population().Reach(static_cast<int>(state.range(0)));
    int64_t met = 0;
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        for (const auto& process : ProcessManager::Process::ProcessList()) {
            benchmark::DoNotOptimize(process->Name());
            ++met;
        }
    }
    countProcesses(state, met);
}

// What the layer needs to know of a process, read straight in one look at its program file: that it
// runs a program (a kernel thread or a process that has quit has none), and the program's name.
void DirectProcReading(benchmark::State& state) {
    population().Reach(static_cast<int>(state.range(0)));
    int64_t met = 0;
    for (auto _ : state) {
        for (pid_t pid : listedIds()) {
            char program[PATH_MAX];
            ssize_t length = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), program, sizeof program);
            if (length <= 0) continue;
            std::string path(program, static_cast<std::size_t>(length));
            benchmark::DoNotOptimize(path.substr(path.rfind('/') + 1));
            ++met;
        }
    }
    countProcesses(state, met);
}

BENCHMARK(ProcessListAndNames)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectProcReading)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// Keeps the median seconds per process of each benchmark, by its name with the count ("…/50").
class PerProcessKept : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median" || (run.run_type == Run::RT_Iteration && !seconds.count(run.run_name.str())))
                if (auto at = run.counters.find("per_process"); at != run.counters.end())
                    seconds[run.run_name.str()] = at->second.value;
        ConsoleReporter::ReportRuns(runs);
    }
};

// Moves the benchmarks where /proc lists this process's children alone: into a child that is the first
// process of a new process-id name space, with /proc mounted anew in a mount name space of its own.
// Answers true in the parent, once the child has ended with the status given; false in the child, and
// where the system refuses, after which the benchmarks run here.
bool ranInOwnProcessSpace(int& status) {
    if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) return false;
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        bool mounted = mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0;
        if (!mounted) _exit(125);
        return false;
    }
    waitpid(child, &status, 0);
    return true;
}

int runBenchmarks(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    PerProcessKept reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto ratio = [&](const std::string& top, const std::string& bottom) {
        return reporter.seconds.count(top) && reporter.seconds.count(bottom) ? reporter.seconds[top] / reporter.seconds[bottom] : 0.0;
    };
    const std::string small = "/" + std::to_string(kSmall), large = "/" + std::to_string(kLarge);
    double growth = ratio("ProcessListAndNames" + large, "ProcessListAndNames" + small);
    std::printf("per process, %d against %d processes: %.3f (at most 1.3); /proc read directly: %.3f\n", kLarge,
                kSmall, growth, ratio("DirectProcReading" + large, "DirectProcReading" + small));
    double worst = 0;
    for (const std::string& at : {small, large}) {
        double against = ratio("ProcessListAndNames" + at, "DirectProcReading" + at);
        std::printf("per process at%s, wrappers against /proc read directly: %.3f (at most 2)\n", at.c_str(), against);
        worst = std::max(worst, against);
    }
    return growth <= 1.3 && worst <= 2 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (ranInOwnProcessSpace(status)) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 125) std::fprintf(stderr, "could not mount /proc anew\n");
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    if (getpid() != 1) std::printf("note: /proc is shared with the machine: the counts include its processes\n");
    return runBenchmarks(argc, argv);
}
