#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace harness {

// The file's bytes; empty where it cannot be read, as a process's files once it has ended.
inline std::string fileText(const std::filesystem::path& path) {
    try {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    } catch (const std::exception&) {
        return {};
    }
}

inline std::string temporaryFolder(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base ? base : "/tmp") + "/" + prefix + ".XXXXXX";
    if (!mkdtemp(folder.data())) throw std::runtime_error("no temporary folder");
    return folder;
}

// The process's environment with the entries given ("NAME=value") in place of those of the same names.
inline std::vector<std::string> environmentWith(const std::vector<std::string>& given) {
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> entries = given;
    for (char** entry = environ; *entry; ++entry) {
        bool replaced = false;
        for (const std::string& other : given) replaced = replaced || nameOf(other) == nameOf(*entry);
        if (!replaced) entries.push_back(*entry);
    }
    return entries;
}

struct ProgramResult {
    int status = -1;  // -1 when it did not end in time
    std::string output;
};

// Runs a program to its end, for up to the seconds given, and answers its exit status and what it printed.
// A shell records the status: GNUstep's task class reaps every child once it has started a helper server
// itself, and the status is then lost to waitpid.
inline ProgramResult runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                                int seconds) {
    std::string folder = temporaryFolder("corvane-program"), base = folder + "/run";
    std::vector<std::string> words = {"/bin/sh", "-c",
                                      "/usr/bin/timeout -s KILL " + std::to_string(seconds) +
                                          " \"$@\" >\"$0.out\"; echo $? >\"$0.status\"",
                                      base};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> entries = environment;
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    for (std::string& entry : entries) envp.push_back(entry.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    ProgramResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds + 30);
        std::string status;
        while ((status = fileText(base + ".status")).empty() && std::chrono::steady_clock::now() < deadline) {
            waitpid(pid, nullptr, WNOHANG);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        waitpid(pid, nullptr, WNOHANG);
        if (!status.empty()) result.status = std::stoi(status);
        result.output = fileText(base + ".out");
    }
    std::filesystem::remove_all(folder);
    return result;
}

}  // namespace harness

// A test case that ends or cannot reach GNUstep's helper servers (gpbs, gdnc) runs again in a process of
// its own whose temporary folder, under which those servers register their names, is its own, and with no
// X display, whose clipboard the pasteboard servers would share: what it does to them leaves the run's
// servers alone. After it, the servers that carry that folder in their environment are ended, by their
// process ids.
class OwnHelperServers {
public:
    static constexpr const char* Marker = "CORVANE_OWN_HELPER_SERVERS";

    // Outside: runs the current case inside, with the environment entries given on top, and answers false
    // (the case ends there, its result taken from the inner run); inside: answers true.
    bool Enter(std::vector<std::string> environment = {}) {
        if (std::getenv(Marker)) return true;
        std::string folder = harness::temporaryFolder("corvane-helpers");
        for (const char* name : {"TMPDIR=", "TMP=", "TEMP="}) environment.push_back(name + folder);
        environment.push_back(std::string(Marker) + "=1");
        environment.push_back("DISPLAY=");
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string self = std::filesystem::read_symlink("/proc/self/exe");
        std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
        harness::ProgramResult inner = harness::runProgram({self, filter}, harness::environmentWith(environment), 300);
        std::cout << inner.output;
        EXPECT_EQ(inner.status, 0) << "the case failed in its process of its own";
        for (const char* name : {"gpbs", "gdnc"})
            for (pid_t server : Servers(name, folder)) End(server);
        std::filesystem::remove_all(folder);
        return false;
    }

    // The running servers of the name whose temporary folder is the one given (this process's by default).
    static std::vector<pid_t> Servers(const std::string& name, std::string folder = {}) {
        if (folder.empty() && std::getenv("TMPDIR")) folder = std::getenv("TMPDIR");
        std::vector<pid_t> found;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
            std::string pid = entry.path().filename();
            if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
            if (harness::fileText(entry.path() / "comm") != name + "\n") continue;
            std::string environment = '\0' + harness::fileText(entry.path() / "environ");
            if (environment.find(std::string(1, '\0') + "TMPDIR=" + folder + '\0') != std::string::npos)
                found.push_back(std::stoi(pid));
        }
        return found;
    }

    // Ends a server and waits, up to 20 s, until it has gone.
    static void End(pid_t server) {
        kill(server, SIGTERM);
        for (int i = 0; i < 400 && kill(server, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
};
