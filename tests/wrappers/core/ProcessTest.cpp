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
#include "tests/harness/NamedProgram.h"

extern char** environ;

using framework::Ref;
using ProcessManager::Process;

namespace {

std::string home() { return std::getenv("HOME"); }


Ref<Process> find(const std::vector<Ref<Process>>& processes, pid_t pid) {
    auto at = std::find_if(processes.begin(), processes.end(), [&](const Ref<Process>& p) { return p->PID() == pid; });
    return at == processes.end() ? nullptr : *at;
}

TEST(Process, ProToolsIsListedByItsNameUntilItHasQuit) {
    NamedProgram child(home() + "/Pro Tools");
    pid_t pid = child.pid;
    Ref<Process> proTools = find(Process::ProcessList(), pid);
    ASSERT_NE(proTools, nullptr);
    EXPECT_EQ(proTools->Name(), "Pro Tools");

    proTools->Kill();
    child.Stop();
    EXPECT_EQ(find(Process::ProcessList(), pid), nullptr);
    EXPECT_EQ(proTools->Name(), "");
    EXPECT_EQ(proTools->PID(), 0);
    EXPECT_EQ(proTools->procInformation(), nullptr);
    EXPECT_EQ(proTools->BundleID(), "");
    EXPECT_FALSE(proTools->IsHidden());
    EXPECT_EQ(proTools->ParentProcess(), nullptr);
    EXPECT_EQ(proTools->BundleLocation(), nullptr);
    EXPECT_FALSE(proTools->Equals(proTools));
    EXPECT_FALSE(proTools->Visible());
    proTools->Kill();
}

TEST(Process, TheListIsInTheProcessManagersOrderAndHoldsThisProcess) {
    std::vector<Ref<Process>> all = Process::ProcessList();
    ASSERT_FALSE(all.empty());
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->PSN().lowLongOfPSN, all[i]->PSN().lowLongOfPSN);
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
    std::ofstream(bundle + "/Contents/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>com.example.mixroom</string>"
           "<key>LSBackgroundOnly</key><true/></dict></plist>\n";
    NamedProgram child(bundle + "/Contents/MacOS/engine");
    Ref<Process> mixRoom = find(Process::ProcessList(), child.pid);
    ASSERT_NE(mixRoom, nullptr);

    EXPECT_EQ(mixRoom->Name(), "Mix Room");
    EXPECT_EQ(mixRoom->BundleID(), "com.example.mixroom");
    EXPECT_TRUE(mixRoom->IsBackgroundProcess());
    EXPECT_FALSE(mixRoom->IsUIElement());
    EXPECT_FALSE(mixRoom->RequiresCarbon());
    EXPECT_EQ(mixRoom->FileType(), "");
    EXPECT_EQ(mixRoom->procInformation(), mixRoom->procInformation());
    EXPECT_EQ(mixRoom->BundleLocation()->NativePath(), bundle);
    Ref<Process> parent = mixRoom->ParentProcess();
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent->Equals(Process::CurrentProcess()));
    EXPECT_TRUE(Process::IsBundleRunning("com.example.mixroom"));
    EXPECT_FALSE(Process::IsBundleRunning("com.example.nothing"));

    child.Stop();
    EXPECT_EQ(mixRoom->BundleID(), "com.example.mixroom");  // the first fetch stands for the instance's life
}

TEST(Process, FrontAndNoProcessAnswerWithoutRaising) {
    EXPECT_EQ(Process::FrontProcess()->PSN().lowLongOfPSN, 0u);
    Process::FrontProcess(Process::CurrentProcess(), true);
    Process::FrontProcess(nullptr, false);
    Process none;
    EXPECT_EQ(none.Name(), "");
    EXPECT_EQ(none.procInformation(), nullptr);
}

}  // namespace
