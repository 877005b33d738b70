#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

// A copy of a small program under the given path, started and running until Stop or the end of scope,
// so that process listings can be shown a program of any name.
class NamedProgram {
public:
    explicit NamedProgram(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file("/bin/sleep", path, std::filesystem::copy_options::overwrite_existing);
        chmod(path.c_str(), 0755);
        std::string seconds = "600";
        char* arguments[] = {const_cast<char*>(path.c_str()), seconds.data(), nullptr};
        if (int error = posix_spawn(&pid, path.c_str(), nullptr, nullptr, arguments, environ); error != 0)
            throw std::system_error(error, std::generic_category(), "starting " + path);
        // The kernel shows the new program file before it has laid out the new command line, which reads
        // empty until then: wait for the command line given, so the program is wholly started, up to 15 s.
        std::string commandLine = path + '\0' + seconds + '\0';
        for (int i = 0; i < 1500 && readCommandLine() != commandLine; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~NamedProgram() { Stop(); }
    NamedProgram(const NamedProgram&) = delete;
    NamedProgram& operator=(const NamedProgram&) = delete;

    // Kills and reaps the program.
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
    }

    pid_t pid = 0;

private:
    std::string readCommandLine() const {
        std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

// Sleeping children of the system's own program, so that a listing meets many processes; ended and
// reaped at the end of scope.
class SleepingCrowd {
public:
    explicit SleepingCrowd(int count) {
        char program[] = "/bin/sleep", seconds[] = "600";
        char* arguments[] = {program, seconds, nullptr};
        for (pid_t child = 0; count-- > 0;)
            if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) == 0) pids_.push_back(child);
    }
    ~SleepingCrowd() {
        for (pid_t pid : pids_) kill(pid, SIGKILL);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }
    SleepingCrowd(const SleepingCrowd&) = delete;
    SleepingCrowd& operator=(const SleepingCrowd&) = delete;

private:
    std::vector<pid_t> pids_;
};
