#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace gnustep {

// A process as /proc shows it. Nothing is cached: every question reads /proc afresh.
class RunningProcess {
public:
    explicit RunningProcess(pid_t pid) : pid_(pid) {}

    // Every process id, in ascending order.
    static std::vector<pid_t> AllIds();
    // ".../Name.app/Contents/MacOS/program" lies in the bundle ".../Name.app"; "" for a program outside one.
    static std::string BundleOf(const std::string& program);

    pid_t Id() const { return pid_; }
    // Runs a program: kernel threads and processes that have quit have neither a program file nor a
    // command line.
    bool IsRunning() const;
    // Gone from /proc, or a zombie waiting for its parent.
    bool HasTerminated() const;
    // The program file; "" when it cannot be read (another user's process).
    std::string Program() const;
    // The bundle's or the program's whole name, not the kernel's 15-byte one.
    std::string Name() const;
    // The name, or nil for a process that runs no program: a readable program file shows a running
    // process in one look, the command line answers where that file is hidden (another user's process).
    std::optional<std::string> RunningName() const;
    pid_t Parent() const;  // 0 when unknown
    // Seconds since 1970 when the process started; nil when unknown.
    std::optional<double> LaunchTime() const;

private:
    std::string entry(const char* name) const;
    // The program file in one look: its path, "" where it is hidden (another user's process), nil for a
    // process that runs none (a kernel thread, or one that has quit).
    std::optional<std::string> programLook() const;
    bool hasCommandLine() const;
    std::vector<std::string> statFields() const;  // the fields after the program name

    pid_t pid_;
};

}  // namespace gnustep
