#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/carbon/Processes.h"
#include "tests/harness/NamedProgram.h"
#include "platform/framework/System.h"
#include "platform/objc/Owned.h"
#include "platform/framework/NSStringBridge.h"

extern char** environ;

namespace {

std::string home() { return std::getenv("HOME"); }

std::vector<ProcessSerialNumber> listing() {
    std::vector<ProcessSerialNumber> all;
    ProcessSerialNumber psn{kNoProcess, kNoProcess};
    OSErr result;
    while ((result = GetNextProcess(&psn)) == noErr) all.push_back(psn);
    EXPECT_EQ(result, procNotFound);
    return all;
}

std::string nameOf(const ProcessSerialNumber& psn) {
    CFStringRef name = nullptr;
    if (CopyProcessName(&psn, &name) != noErr) return name ? "<set on failure>" : "<none>";
    objc::Owned owned{objc::as_id(name)};
    return objc::toString(owned.get()).ToUTF8();
}


const ProcessSerialNumber* find(const std::vector<ProcessSerialNumber>& all, pid_t pid) {
    for (const ProcessSerialNumber& psn : all) {
        pid_t found = 0;
        if (GetProcessPID(&psn, &found) == noErr && found == pid) return &psn;
    }
    return nullptr;
}

TEST(ProcessManager, AProgramCalledProToolsIsListedByItsWholeNameUntilItIsGone) {
    NamedProgram child(home() + "/Pro Tools");
    std::vector<ProcessSerialNumber> before = listing();
    const ProcessSerialNumber* psn = find(before, child.pid);
    ASSERT_NE(psn, nullptr);
    ProcessSerialNumber proTools = *psn;
    EXPECT_EQ(nameOf(proTools), "Pro Tools");

    ASSERT_EQ(KillProcess(&proTools), noErr);
    child.Stop();
    EXPECT_EQ(find(listing(), child.pid), nullptr);
    EXPECT_EQ(nameOf(proTools), "<none>");  // a process that has quit has no name, and nothing leaks
    pid_t pid = 7;
    EXPECT_EQ(GetProcessPID(&proTools, &pid), procNotFound);
    EXPECT_EQ(pid, 7);
    EXPECT_FALSE(IsProcessVisible(&proTools));
    EXPECT_EQ(KillProcess(&proTools), procNotFound);
}

TEST(ProcessManager, NamesComeFromTheBundleOrTheWholeProgramName) {
    NamedProgram bundled(home() + "/Mix Room.app/Contents/MacOS/engine");
    NamedProgram longName(home() + "/A program name far beyond fifteen bytes");
    ProcessSerialNumber psn{};
    ASSERT_EQ(GetProcessForPID(bundled.pid, &psn), noErr);
    EXPECT_EQ(nameOf(psn), "Mix Room");
    FSRef bundle{};
    ASSERT_EQ(GetProcessBundleLocation(&psn, &bundle), noErr);
    UInt8 path[4096];
    ASSERT_EQ(FSRefMakePath(&bundle, path, sizeof path), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(path)), home() + "/Mix Room.app");

    ASSERT_EQ(GetProcessForPID(longName.pid, &psn), noErr);
    EXPECT_EQ(nameOf(psn), "A program name far beyond fifteen bytes");
}

TEST(ProcessManager, ListsInAscendingOrderAndKnowsTheCurrentProcess) {
    std::vector<ProcessSerialNumber> all = listing();
    ASSERT_FALSE(all.empty());
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].lowLongOfPSN, all[i].lowLongOfPSN);

    ProcessSerialNumber current{}, alias{kNoProcess, kCurrentProcess};
    ASSERT_EQ(GetCurrentProcess(&current), noErr);
    ASSERT_NE(find(all, getpid()), nullptr);
    Boolean same = false;
    ASSERT_EQ(SameProcess(&current, &alias, &same), noErr);
    EXPECT_TRUE(same);
    ASSERT_EQ(SameProcess(&current, &all.front(), &same), noErr);
    EXPECT_EQ(same, all.front().lowLongOfPSN == static_cast<UInt32>(getpid()));

    ProcessSerialNumber bad{7, 7};
    EXPECT_EQ(GetNextProcess(&bad), paramErr);
}

TEST(ProcessManager, FrontAndVisibilityHaveNoLinuxMeaningAndChangeNothing) {
    ProcessSerialNumber front{9, 9}, current{};
    EXPECT_EQ(GetFrontProcess(&front), procNotFound);
    EXPECT_EQ(front.highLongOfPSN, 0u);
    EXPECT_EQ(front.lowLongOfPSN, 0u);
    GetCurrentProcess(&current);
    EXPECT_EQ(SetFrontProcessWithOptions(&current, kSetFrontProcessFrontWindowOnly), noErr);
    EXPECT_EQ(ShowHideProcess(&current, false), noErr);
    EXPECT_TRUE(IsProcessVisible(&current));
}

TEST(ProcessManager, ResolvesByNameFromCarbonFramework) {
    auto next = framework::System::BindFunction<OSErr(ProcessSerialNumber*)>("GetNextProcess", "Carbon.framework");
    ProcessSerialNumber psn{kNoProcess, kNoProcess};
    EXPECT_EQ(next(&psn), noErr);
    EXPECT_EQ(psn.highLongOfPSN, 1u);
}

}  // namespace
