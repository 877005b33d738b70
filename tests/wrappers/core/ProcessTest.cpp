/*
 * Runs copies of a system program as real child processes and checks what the process list and its
 * entries say of them while they run and after they have quit. Child creates, starts and finally
 * kills the program; find picks its entry out of a fresh list by pid. Everything is written under
 * HOME, and the copy refuses a target that already exists, so each path must be new when the test
 * starts.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "wrappers/core/Process.h"

extern char** environ;

using framework::Ref;
using ProcessManager::Process;

namespace {

// HOME must be set, because a std::string cannot be built from the null that getenv gives
// otherwise.
std::string home() { return std::getenv("HOME"); }

// A copy of a small program under the given name, started and running until it is stopped.
class Child {
public:
    explicit Child(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file("/bin/sleep", path);
        chmod(path.c_str(), 0755);
        // The spawn wants writable argument text, so the number lives in a local string. A child
        // that is never reaped still ends by itself after ten minutes.
        std::string seconds = "600";
        char* arguments[] = {const_cast<char*>(path.c_str()), seconds.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, arguments, environ), 0);
        // Polls up to 200 times at 10 ms, about two seconds, until /proc shows the copy as this
        // pid's executable, so that a listing taken next sees the chosen name. The link holds the
        // resolved path: under a HOME that contains a symlink it would not match, and the loop
        // would simply run out.
        for (int i = 0; i < 200 && std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe") != path; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~Child() { reap(); }
    // The wait after the kill matters: a killed child stays a zombie with its pid until its parent
    // collects it. Setting pid to 0 makes a second call do nothing, so a test may reap early and
    // leave the destructor to run later.
    void reap() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
    }
    pid_t pid = 0;
};

// Gives null when no entry has the pid, which the tests also use to show that a process has left
// the list.
Ref<Process> find(const std::vector<Ref<Process>>& processes, pid_t pid) {
    auto at = std::find_if(processes.begin(), processes.end(), [&](const Ref<Process>& p) { return p->PID() == pid; });
    return at == processes.end() ? nullptr : *at;
}

TEST(Process, ProToolsIsListedByItsNameUntilItHasQuit) {
    Child child(home() + "/Pro Tools");
    // Saved because reap sets child.pid to 0, and the pid is needed again afterwards.
    pid_t pid = child.pid;
    Ref<Process> proTools = find(Process::ProcessList(), pid);
    ASSERT_NE(proTools, nullptr);
    EXPECT_EQ(proTools->Name(), "Pro Tools");

    proTools->Kill();
    child.reap();
    EXPECT_EQ(find(Process::ProcessList(), pid), nullptr);
    EXPECT_EQ(proTools->Name(), "");
    EXPECT_EQ(proTools->PID(), 0);
    EXPECT_EQ(proTools->procInformation(), nullptr);
    EXPECT_EQ(proTools->BundleID(), "");
    EXPECT_FALSE(proTools->IsHidden());
    EXPECT_EQ(proTools->ParentProcess(), nullptr);
    EXPECT_EQ(proTools->BundleLocation(), nullptr);
    // Once its process has quit, an instance equals nothing, not even itself.
    EXPECT_FALSE(proTools->Equals(proTools));
    EXPECT_FALSE(proTools->Visible());
    // Killing a process that is already gone must return without raising.
    proTools->Kill();
}

TEST(Process, TheListIsInTheProcessManagersOrderAndHoldsThisProcess) {
    std::vector<Ref<Process>> all = Process::ProcessList();
    ASSERT_FALSE(all.empty());
    // Strictly rising numbers also rule out a process listed twice.
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->PSN().lowLongOfPSN, all[i]->PSN().lowLongOfPSN);
    // A default instance stands before the first entry, so its NextProcess must be the head of the
    // list.
    EXPECT_EQ(all.front()->PSN().lowLongOfPSN, Process().NextProcess()->PSN().lowLongOfPSN);

    Ref<Process> current = Process::CurrentProcess();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->PID(), getpid());
    EXPECT_TRUE(current->Equals(find(all, getpid())));
    EXPECT_FALSE(current->Equals(nullptr));
    EXPECT_TRUE(current->Visible());
}

TEST(Process, InformationComesFromTheBundleAndIsFetchedOnce) {
    std::string bundle = home() + "/Mix Room.app";
    std::filesystem::create_directories(bundle + "/Contents");
    // The temporary stream closes at the end of the statement, so the whole plist is on disk
    // before the child starts.
    std::ofstream(bundle + "/Contents/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>com.example.mixroom</string>"
           "<key>LSBackgroundOnly</key><true/></dict></plist>\n";
    Child child(bundle + "/Contents/MacOS/engine");
    Ref<Process> mixRoom = find(Process::ProcessList(), child.pid);
    ASSERT_NE(mixRoom, nullptr);

    // The name is that of the bundle folder without its extension, not that of the executable,
    // which is engine.
    EXPECT_EQ(mixRoom->Name(), "Mix Room");
    EXPECT_EQ(mixRoom->BundleID(), "com.example.mixroom");
    EXPECT_TRUE(mixRoom->IsBackgroundProcess());
    EXPECT_FALSE(mixRoom->IsUIElement());
    EXPECT_FALSE(mixRoom->RequiresCarbon());
    EXPECT_EQ(mixRoom->FileType(), "");
    // Compares the returned references themselves: equal ones show that the second call did not
    // build new information.
    EXPECT_EQ(mixRoom->procInformation(), mixRoom->procInformation());
    EXPECT_EQ(mixRoom->BundleLocation()->NativePath(), bundle);
    Ref<Process> parent = mixRoom->ParentProcess();
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent->Equals(Process::CurrentProcess()));
    EXPECT_TRUE(Process::IsBundleRunning("com.example.mixroom"));
    EXPECT_FALSE(Process::IsBundleRunning("com.example.nothing"));

    // The information has to be fetched before this point. In the Pro Tools test procInformation
    // is first called after the quit and gives null.
    child.reap();
    EXPECT_EQ(mixRoom->BundleID(), "com.example.mixroom");  // the first fetch stands for the instance's life
}

TEST(Process, FrontAndNoProcessAnswerWithoutRaising) {
    // With no front process the answer is still an instance, whose number has a low part of 0, and
    // not a null reference.
    EXPECT_EQ(Process::FrontProcess()->PSN().lowLongOfPSN, 0u);
    Process::FrontProcess(Process::CurrentProcess(), true);
    Process::FrontProcess(nullptr, false);
    Process none;
    EXPECT_EQ(none.Name(), "");
    EXPECT_EQ(none.procInformation(), nullptr);
}

}  // namespace
