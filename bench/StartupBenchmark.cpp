// Start-up and idle, Corvane against a bare GNUstep window of the same size (bare_window, built beside
// this program), side by side: each launch is timed from the start of the process to the mapping of its
// main window on the X display (run under scripts/xvfb-session), and its resident memory read once the
// window has been up a second. The launches of the two alternate (random interleaving); the ratios of
// the medians are printed at the end: the start-up ratio should be at most 1.7. Then both run side by
// side, untouched, for --idle_seconds (60 by default, 0 skips it) and the share of one core each used
// is printed: Corvane's should stay at most 0.1%. Both programs run with a private home, GNUstep
// configuration and temporary folder (where GNUstep's helper servers register), and the helpers they
// started are ended at the end.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Both programs open a window of this size at least; GNUstep's other windows (icons) are far smaller.
constexpr int kMainWidth = 900, kMainHeight = 600;
constexpr auto kMapLimit = std::chrono::seconds(60);
constexpr auto kSettle = std::chrono::seconds(1);
constexpr auto kConnectLimit = std::chrono::seconds(5);

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A home, a GNUstep configuration and a temporary folder of the benchmark's own, handed to both
// programs through their environment; ends the helper servers that registered in it.
class PrivateFolders {
public:
    PrivateFolders() {
        std::string pattern = (fs::temp_directory_path() / "corvane-startup.XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(root_ / "home" / "GNUstep" / "Defaults");
        std::ofstream(root_ / "GNUstep.conf") << "GNUSTEP_USER_DIR=" << (root_ / "home" / "GNUstep").string() << "\n"
                                              << "GNUSTEP_USER_DEFAULTS_DIR="
                                              << (root_ / "home" / "GNUstep" / "Defaults").string() << "\n";
        std::map<std::string, std::string> set{{"HOME", (root_ / "home").string()},
                                               {"GNUSTEP_CONFIG_FILE", (root_ / "GNUstep.conf").string()},
                                               {"TMPDIR", root_.string()}, {"TMP", root_.string()},
                                               {"TEMP", root_.string()}};
        for (char** entry = environ; *entry; ++entry) {
            std::string text = *entry, name = text.substr(0, text.find('='));
            if (!set.count(name) && name.rfind("XDG_", 0) != 0) entries_.push_back(text);
        }
        for (const auto& [name, value] : set) entries_.push_back(name + "=" + value);
        for (std::string& entry : entries_) environment_.push_back(entry.data());
        environment_.push_back(nullptr);
    }
    ~PrivateFolders() {
        std::vector<pid_t> started = helpers();
        for (pid_t helper : started) kill(helper, SIGTERM);
        // They remove their names from the folder as they go: let them, for a few seconds at most.
        for (int i = 0; i < 300 && std::any_of(started.begin(), started.end(), [](pid_t pid) { return kill(pid, 0) == 0; }); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    char** Environment() { return environment_.data(); }

private:
    std::vector<pid_t> helpers() const {
        std::vector<pid_t> found;
        const std::string marker = "TMPDIR=" + root_.string();
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::string command = readFile(entry.path() / "comm");
            if (command != "gdnc\n" && command != "gpbs\n" && command != "gdomap\n") continue;
            std::istringstream variables(readFile(entry.path() / "environ"));
            for (std::string variable; std::getline(variables, variable, '\0');)
                if (variable == marker) found.push_back(std::stoi(name));
        }
        return found;
    }

    fs::path root_;
    std::vector<std::string> entries_;
    std::vector<char*> environment_;
};

PrivateFolders& folders() {
    static PrivateFolders shared;
    return shared;
}

fs::path besideThis(const fs::path& relative) {
    return fs::read_symlink("/proc/self/exe").parent_path() / relative;
}

const fs::path& corvane() {
    static fs::path program = besideThis("../Corvane.app/Contents/MacOS/Corvane");
    return program;
}

const fs::path& bareWindow() {
    static fs::path program = besideThis("bare_window");
    return program;
}

// One program started with the private environment, its main window watched for on the display.
class Launch {
public:
    explicit Launch(const fs::path& program) {
        // Right after a launch is killed the display refuses connections for some 80 ms (EAGAIN): a launch
        // that gave up then was left out of the medians, and a run with several of those could crash.
        for (auto deadline = Clock::now() + kConnectLimit; !(display_ = XOpenDisplay(nullptr)) && Clock::now() < deadline;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!display_) return;
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
        std::string path = program.string();
        char* arguments[] = {path.data(), nullptr};
        started_ = Clock::now();
        if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, arguments, folders().Environment()) != 0) pid_ = 0;
    }
    ~Launch() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (display_) XCloseDisplay(display_);
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    pid_t Pid() const { return pid_; }

    // Seconds from the start to the main window's mapping; negative when it never came.
    double SecondsToMainWindow() {
        if (!display_ || pid_ <= 0) return -1;
        auto deadline = started_ + kMapLimit;
        while (Clock::now() < deadline) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && isMain(event.xmap.window))
                    return std::chrono::duration<double>(Clock::now() - started_).count();
            }
            pollfd watched{ConnectionNumber(display_), POLLIN, 0};
            poll(&watched, 1, 100);
        }
        return -1;
    }

    // Resident memory in megabytes.
    double ResidentMB() const {
        std::istringstream status(readFile("/proc/" + std::to_string(pid_) + "/status"));
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
        return 0;
    }

    // Processor time used so far, in seconds (user and system, from /proc/<pid>/stat).
    double CpuSeconds() const {
        std::string stat = readFile("/proc/" + std::to_string(pid_) + "/stat");
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::vector<std::string> after(13);
        for (std::string& field : after) fields >> field;
        return (std::stod(after[11]) + std::stod(after[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

private:
    bool isMain(Window window) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) && attributes.width >= kMainWidth &&
               attributes.height >= kMainHeight;
    }

    Display* display_ = nullptr;
    pid_t pid_ = 0;
    Clock::time_point started_;
};

void timeStartUp(benchmark::State& state, const fs::path& program) {
    double megabytes = 0;
    for (auto _ : state) {
        Launch launch(program);
        double seconds = launch.SecondsToMainWindow();
        if (seconds < 0) {
            state.SkipWithError(("no window of " + program.string() + " was mapped").c_str());
            return;
        }
        state.SetIterationTime(seconds);
        std::this_thread::sleep_for(kSettle);
        megabytes += launch.ResidentMB();
    }
    state.counters["RSS_MB"] = benchmark::Counter(megabytes, benchmark::Counter::kAvgIterations);
}

void StartCorvane(benchmark::State& state) { timeStartUp(state, corvane()); }
void StartBareWindow(benchmark::State& state) { timeStartUp(state, bareWindow()); }

BENCHMARK(StartCorvane)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartBareWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Keeps the medians of each benchmark's time and memory.
class MediansKept : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds, megabytes;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") continue;
            seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
            if (auto at = run.counters.find("RSS_MB"); at != run.counters.end())
                megabytes[run.run_name.function_name] = at->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Both programs up side by side and left alone: the share of one core each uses over the time given.
void measureIdle(int seconds) {
    Launch corvaneLaunch(corvane()), bareLaunch(bareWindow());
    if (corvaneLaunch.SecondsToMainWindow() < 0 || bareLaunch.SecondsToMainWindow() < 0) {
        std::printf("idle: a window was not mapped\n");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(5));  // past start-up's own timers
    double corvaneBefore = corvaneLaunch.CpuSeconds(), bareBefore = bareLaunch.CpuSeconds();
    std::size_t processes = 0;
    for (const auto& entry : fs::directory_iterator("/proc"))
        processes += entry.path().filename().string().find_first_not_of("0123456789") == std::string::npos;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    double corvaneShare = (corvaneLaunch.CpuSeconds() - corvaneBefore) / seconds * 100;
    double bareShare = (bareLaunch.CpuSeconds() - bareBefore) / seconds * 100;
    std::printf("idle over %d s among %zu processes: Corvane %.3f%% of one core (at most 0.1%%), bare window %.3f%%\n",
                seconds, processes, corvaneShare, bareShare);
    std::fflush(stdout);
}

// Takes --idle_seconds=N out of the arguments; 60 when it is not given.
int idleSeconds(std::vector<char*>& arguments) {
    int seconds = 60;
    const std::string flag = "--idle_seconds=";
    for (auto at = arguments.begin(); at != arguments.end();) {
        if (std::strncmp(*at, flag.c_str(), flag.size()) == 0) {
            seconds = std::atoi(*at + flag.size());
            at = arguments.erase(at);
        } else {
            ++at;
        }
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    int idle = idleSeconds(arguments);
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    // Untimed: the first starts fill the page cache and Corvane's settings file.
    for (const fs::path& program : {corvane(), bareWindow()}) Launch(program).SecondsToMainWindow();
    MediansKept reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.seconds.count("StartCorvane") && reporter.seconds.count("StartBareWindow")) {
        std::printf("start-up, Corvane against the bare window: %.3f (at most 1.7)\n",
                    reporter.seconds["StartCorvane"] / reporter.seconds["StartBareWindow"]);
        std::printf("memory with the window up, Corvane against the bare window: %.3f (%.1f MB against %.1f MB)\n",
                    reporter.megabytes["StartCorvane"] / reporter.megabytes["StartBareWindow"],
                    reporter.megabytes["StartCorvane"], reporter.megabytes["StartBareWindow"]);
        std::fflush(stdout);
    }
    if (idle > 0) measureIdle(idle);
    return 0;
}
