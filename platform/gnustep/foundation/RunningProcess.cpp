/*
 * Answers questions about a process from its entries under /proc, which are read again at each
 * call because the process may end at any time. Two readers carry the rest: programLook follows
 * the link to the program file, and statFields splits the stat line. Whether it runs and what it
 * is called come from the first; its state, parent and launch time come from the second.
 */
#include "platform/gnustep/foundation/RunningProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <sstream>

namespace gnustep {

namespace {

// A file that cannot be opened gives an empty string, which callers treat as a process that is
// gone or has nothing to tell.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole string is answered.
std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

std::vector<pid_t> RunningProcess::AllIds() {
    std::vector<pid_t> pids;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    // If /proc cannot be opened the loop ends at once and the list is empty.
    while (dirent* entry = proc ? readdir(proc.get()) : nullptr) {
        std::string name = entry->d_name;
        if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit)) pids.push_back(std::stoi(name));
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::string RunningProcess::BundleOf(const std::string& program) {
    const std::string inside = ".app/Contents/MacOS/";
    std::size_t at = program.rfind(inside);
    // Adding 4 keeps ".app": in "/A/Foo.app/Contents/MacOS/Foo" the match is at 6, so the first 10
    // characters, "/A/Foo.app", are answered. Searching from the end picks the innermost of nested
    // bundles.
    return at == std::string::npos ? "" : program.substr(0, at + 4);
}

std::string RunningProcess::entry(const char* name) const { return "/proc/" + std::to_string(pid_) + "/" + name; }

// A first byte of the command line: the kernel gives it only while the process runs a program. Reading it
// touches the other process's memory, so it is asked only where the program file is hidden.
bool RunningProcess::hasCommandLine() const {
    int fd = open(entry("cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char first = 0;
    bool running = read(fd, &first, 1) == 1;
    close(fd);
    return running;
}

bool RunningProcess::IsRunning() const {
    std::optional<std::string> program = programLook();
    // An empty path means a hidden program file, and only then is the command line read.
    return program && (!program->empty() || hasCommandLine());
}

std::vector<std::string> RunningProcess::statFields() const {
    std::string stat = readFile(entry("stat"));
    // The name in parentheses may itself hold spaces and parentheses, so the last one is sought:
    // "42 (a) b) S 1" gives the fields "S" and "1". Index 0 is therefore the state.
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream text(stat.substr(close + 1));
    std::vector<std::string> fields;
    for (std::string field; text >> field;) fields.push_back(field);
    return fields;
}

bool RunningProcess::HasTerminated() const {
    std::vector<std::string> fields = statFields();
    // A process that has ended but was not yet waited for still has a stat line, with state Z.
    return pid_ <= 0 || fields.empty() || fields[0] == "Z" || fields[0] == "X";
}

std::optional<std::string> RunningProcess::programLook() const {
    if (pid_ <= 0) return std::nullopt;
    char buffer[PATH_MAX];
    ssize_t length = readlink(entry("exe").c_str(), buffer, sizeof buffer);
    // A refused look means there is a process whose program is hidden, told as an empty string;
    // any other failure means no program, told as nullopt.
    if (length < 0) return errno == EACCES || errno == EPERM ? std::optional<std::string>("") : std::nullopt;
    // readlink cuts a long path without saying so, so a full buffer is treated as hidden.
    if (static_cast<std::size_t>(length) >= sizeof buffer) return "";
    std::string path(buffer, static_cast<std::size_t>(length));
    const std::string deleted = " (deleted)";
    // The kernel adds this suffix once the program file is unlinked: "/opt/run (deleted)", 18
    // characters, is cut back to the 8 of "/opt/run".
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

std::string RunningProcess::Program() const { return programLook().value_or(""); }

std::string RunningProcess::Name() const { return RunningName().value_or(""); }

std::optional<std::string> RunningProcess::RunningName() const {
    std::optional<std::string> program = programLook();
    if (!program) return std::nullopt;
    // Dropping the last 4 characters removes ".app", so the bundle "/A/Foo.app" is named "Foo".
    if (std::string bundle = BundleOf(*program); !bundle.empty()) return baseName(bundle.substr(0, bundle.size() - 4));
    if (!program->empty()) return baseName(*program);
    // Another user's process hides its program file, not its command line.
    std::string commandLine = readFile(entry("cmdline"));
    if (commandLine.empty()) return std::nullopt;
    return baseName(commandLine.substr(0, commandLine.find('\0')));
}

pid_t RunningProcess::Parent() const {
    std::vector<std::string> fields = statFields();
    // The parent follows the state, at index 1; 0 stands for a process whose stat could not be
    // read.
    return fields.size() > 1 ? static_cast<pid_t>(std::stol(fields[1])) : 0;
}

std::optional<double> RunningProcess::LaunchTime() const {
    // The start is counted in clock ticks since boot, the 22nd field of stat (the 20th after the name).
    std::vector<std::string> fields = statFields();
    if (fields.size() < 20) return std::nullopt;
    double ticks = std::stod(fields[19]);
    // Wall clock less time since boot is the moment of boot. With 1000000 and 5000 that is 995000,
    // and a start at 250000 ticks, 100 to the second, gives 997500.
    double boot = seconds(CLOCK_REALTIME) - seconds(CLOCK_BOOTTIME);
    return boot + ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace gnustep
