#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

// The layer's shared tables met by threads of fresh processes (a client of the layer alone): a race on what
// the first calls fill shows in some processes only, so each case starts many, a few at a time.
namespace {

// Starts the client once per argument list, all at once, and answers how many did not end with 0.
int runClients(const std::vector<std::vector<std::string>>& runs) {
    std::vector<pid_t> started;
    for (std::vector<std::string> arguments : runs) {
        arguments.insert(arguments.begin(), CORVANE_THREADED_CLIENT);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) started.push_back(pid);
    }
    int failed = static_cast<int>(runs.size() - started.size());
    for (pid_t pid : started) {
        int status = 0;
        waitpid(pid, &status, 0);
        failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    return failed;
}

TEST(CFLayerThreads, FreshProcessesUseTheSharedTablesFromEightThreadsAtOnce) {
    struct Case {
        const char* mode;  // what the threads do: see the client
        int processes;
    };
    for (const Case& c : {Case{"types", 16}, Case{"tables", 8}}) {
        SCOPED_TRACE(c.mode);
        int failed = 0;
        for (int batch = 0; batch < c.processes; batch += 4)
            failed += runClients(std::vector<std::vector<std::string>>(4, {c.mode}));
        EXPECT_EQ(failed, 0);
    }
}

TEST(CFLayerThreads, FourProcessesOfEightThreadsEachKeepEveryKeyTheyStore) {
    std::vector<std::vector<std::string>> writers;
    std::vector<std::string> check = {"has-defaults"};
    for (const char* name : {"first", "second", "third", "fourth"}) {
        writers.push_back({"defaults", name});
        check.push_back(name);
    }
    EXPECT_EQ(runClients(writers), 0);
    EXPECT_EQ(runClients({check}), 0);
}

}  // namespace
