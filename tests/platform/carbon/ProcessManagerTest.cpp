/*
 * Starts real child programs under chosen names and checks what the Carbon process calls report
 * about them on Linux: listing, naming, bundle location, killing and visibility. The helpers carry
 * most tests: one walks the whole process list from kNoProcess until procNotFound, others look a
 * pid up in that list or turn a serial number into a name. Serial numbers are compared by their
 * low half, which holds the pid. Children are placed below HOME, and a name is expected to come
 * from the program's path or its enclosing bundle.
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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/carbon/Processes.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFString.h"
#include "tests/harness/NamedProgram.h"
#include "platform/framework/System.h"
#include "platform/objc/Owned.h"
#include "platform/framework/NSStringBridge.h"

extern char** environ;

namespace {

// HOME must be set, since a std::string cannot be built from a null pointer.
std::string home() { return std::getenv("HOME"); }

std::vector<ProcessSerialNumber> listing() {
    std::vector<ProcessSerialNumber> all;
    ProcessSerialNumber psn{kNoProcess, kNoProcess};
    OSErr result;
    while ((result = GetNextProcess(&psn)) == noErr) all.push_back(psn);
    // The walk must stop because the list ran out, not because of some other error that would pass
    // for a short list.
    EXPECT_EQ(result, procNotFound);
    return all;
}

std::string nameOf(const ProcessSerialNumber& psn) {
    CFStringRef name = nullptr;
    if (CopyProcessName(&psn, &name) != noErr) return name ? "<set on failure>" : "<none>";
    objc::Owned owned{objc::as_id(name)};
    return objc::toString(owned.get()).ToUTF8();
}


// The result points into the caller's vector and is valid only as long as that vector is. An entry
// whose pid can no longer be obtained is skipped.
const ProcessSerialNumber* find(const std::vector<ProcessSerialNumber>& all, pid_t pid) {
    for (const ProcessSerialNumber& psn : all) {
        pid_t found = 0;
        if (GetProcessPID(&psn, &found) == noErr && found == pid) return &psn;
    }
    return nullptr;
}

// A Linux file name need not be UTF-8: a program so named is named, its bytes that are no UTF-8 read as
// Latin-1, where the conversion's exception used to leave the C function.
TEST(ProcessManager, AProgramWhoseNameIsNoUTF8IsNamedAllTheSame) {
    NamedProgram child(home() + "/Mixer \xff\xfe");
    ProcessSerialNumber psn{};
    ASSERT_EQ(GetProcessForPID(child.pid, &psn), noErr);
    std::string name;
    EXPECT_NO_THROW(name = nameOf(psn));
    // Latin-1 maps byte FF to U+00FF, which is C3 BF in UTF-8, and FE to U+00FE, which is C3 BE.
    EXPECT_EQ(name, "Mixer \xc3\xbf\xc3\xbe");
    CFDictionaryRef information = nullptr;
    EXPECT_NO_THROW(information = ProcessInformationCopyDictionary(&psn, 0));
    objc::Owned ownedInformation{objc::as_id(information)};
    ASSERT_TRUE(ownedInformation.get());
    CFStringRef key = CFStringCreateWithCString(nullptr, "CFBundleName", kCFStringEncodingUTF8);
    objc::Owned ownedKey{objc::as_id(key)};
    EXPECT_EQ(objc::toString(objc::as_id(CFDictionaryGetValue(information, key))).ToUTF8(), name);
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
    // The 7 is a marker: the failing call must leave the caller's pid untouched.
    pid_t pid = 7;
    EXPECT_EQ(GetProcessPID(&proTools, &pid), procNotFound);
    EXPECT_EQ(pid, 7);
    EXPECT_FALSE(IsProcessVisible(&proTools));
    EXPECT_EQ(KillProcess(&proTools), procNotFound);
}

// Waits until the process has ended, as the listing sees it: its command line reads empty (a zombie).
void waitUntilEnded(pid_t pid) {
    std::string commandLine = "/proc/" + std::to_string(pid) + "/cmdline";
    // The file is opened afresh on each pass. An empty file and one that cannot be opened both
    // peek as EOF, so a reaped process ends the wait too. After 1500 passes of 10 ms, about 15
    // seconds, it returns regardless and leaves the verdict to the caller's checks.
    for (int i = 0; i < 1500 && std::ifstream(commandLine).peek() != EOF; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool listed(const std::vector<ProcessSerialNumber>& all, pid_t pid) {
    // Compares the stored number without asking the system, so it also works for a process that
    // has since ended, where find would skip the entry.
    return std::any_of(all.begin(), all.end(), [&](const ProcessSerialNumber& psn) { return psn.lowLongOfPSN == UInt32(pid); });
}

// A walk among many processes, as the status watch makes it: a program is found by its name, the
// processes that end while the walk goes on are passed over (reaped or not) and have no name, and a whole
// listing made in the middle leaves the walk where it was. The program sought is not called "Pro Tools":
// the status watch of the tests that run beside this one would see it.
TEST(ProcessManager, AWalkAmongManyFindsAProgramByNameAndPassesOverWhatEndsOnTheWay) {
    SleepingCrowd crowd(150);
    std::vector<std::unique_ptr<NamedProgram>> helpers;
    for (int i = 0; i < 20; ++i)
        helpers.push_back(std::make_unique<NamedProgram>(home() + "/helpers/Helper " + std::to_string(i)));
    NamedProgram sought(home() + "/Sought Among Many");

    ProcessSerialNumber psn{kNoProcess, kNoProcess};
    // One step is taken before any helper ends, so the walk is already under way when the process
    // list changes.
    ASSERT_EQ(GetNextProcess(&psn), noErr);
    const pid_t start = static_cast<pid_t>(psn.lowLongOfPSN);
    std::vector<pid_t> ended;
    // Even indices 0 to 18 end and odd ones keep running, giving ten of each to check after the
    // walk.
    for (std::size_t i = 0; i < helpers.size(); i += 2) {
        ended.push_back(helpers[i]->pid);
        if (i == 0) kill(helpers[i]->pid, SIGKILL);  // left a zombie until the end of scope
        else helpers[i]->Stop();
    }
    // kill only sends the signal and may return before the process has ended.
    waitUntilEnded(ended.front());
    EXPECT_TRUE(listed(listing(), sought.pid));

    std::vector<ProcessSerialNumber> rest;
    std::string soughtName;
    OSErr result;
    while ((result = GetNextProcess(&psn)) == noErr) {
        rest.push_back(psn);
        if (psn.lowLongOfPSN == UInt32(sought.pid)) soughtName = nameOf(psn);
    }
    EXPECT_EQ(result, procNotFound);
    EXPECT_EQ(soughtName, "Sought Among Many");
    ASSERT_FALSE(rest.empty());
    // The walk must resume after its first process; strict ascent then rules out repeats as well
    // as disorder.
    EXPECT_GT(rest.front().lowLongOfPSN, UInt32(start));
    for (std::size_t i = 1; i < rest.size(); ++i) EXPECT_LT(rest[i - 1].lowLongOfPSN, rest[i].lowLongOfPSN);
    for (pid_t pid : ended) {
        EXPECT_FALSE(listed(rest, pid)) << pid;
        // A serial number can be built by hand: 1 in the high half, the pid in the low half.
        ProcessSerialNumber gone{1, UInt32(pid)};
        EXPECT_EQ(nameOf(gone), "<none>") << pid;
    }
    for (std::size_t i = 1; i < helpers.size(); i += 2) {
        EXPECT_TRUE(listed(rest, helpers[i]->pid)) << i;
        ProcessSerialNumber helper{1, UInt32(helpers[i]->pid)};
        EXPECT_EQ(nameOf(helper), "Helper " + std::to_string(i));
    }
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
    // Linux keeps just fifteen bytes of a task's own name, here "A program name ", so the full
    // text has to come from elsewhere.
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
    // The first process listed may be this one, so the expected answer is computed rather than
    // fixed.
    EXPECT_EQ(same, all.front().lowLongOfPSN == static_cast<UInt32>(getpid()));

    // A malformed serial number must give paramErr, distinct from the procNotFound that ends a
    // walk.
    ProcessSerialNumber bad{7, 7};
    EXPECT_EQ(GetNextProcess(&bad), paramErr);
}

TEST(ProcessManager, FrontAndVisibilityHaveNoLinuxMeaningAndChangeNothing) {
    // Starting from nonzero halves shows that the failing call itself clears them.
    ProcessSerialNumber front{9, 9}, current{};
    EXPECT_EQ(GetFrontProcess(&front), procNotFound);
    EXPECT_EQ(front.highLongOfPSN, 0u);
    EXPECT_EQ(front.lowLongOfPSN, 0u);
    GetCurrentProcess(&current);
    EXPECT_EQ(SetFrontProcessWithOptions(&current, kSetFrontProcessFrontWindowOnly), noErr);
    EXPECT_EQ(ShowHideProcess(&current, false), noErr);
    // The hide request above reported success, yet the process still counts as visible.
    EXPECT_TRUE(IsProcessVisible(&current));
}

TEST(ProcessManager, ResolvesByNameFromCarbonFramework) {
    auto next = framework::System::BindFunction<OSErr(ProcessSerialNumber*)>("GetNextProcess", "Carbon.framework");
    ProcessSerialNumber psn{kNoProcess, kNoProcess};
    EXPECT_EQ(next(&psn), noErr);
    EXPECT_EQ(psn.highLongOfPSN, 1u);
}

}  // namespace
