/*
 * Compares the process information wrapper with what the system reports directly through /proc,
 * sysconf and getpid. The wrapper stands for one shared object, so tests that change the emulated
 * version or the process name put the old value back for those that follow.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/System.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/services/NSProcessInfo.h"

namespace {

// Reads the first field, the seconds since boot. If the file cannot be read the result stays 0,
// and the upper bound in the uptime check then fails.
double procUptime() {
    std::ifstream uptime("/proc/uptime");
    double seconds = 0;
    uptime >> seconds;
    return seconds;
}

TEST(NSProcessInfo, OperatingSystemVersionAnswersTheEmulatedVersion) {
    auto info = Cocoa::NSProcessInfo::ProcessInfo();
    EXPECT_EQ(info, Cocoa::NSProcessInfo::ProcessInfo());
    auto version = info->OperatingSystemVersion();
    EXPECT_EQ(version.major, 10);
    EXPECT_EQ(version.minor, 10);
    EXPECT_EQ(version.patch, 0);
    // The version is looked up on each call, so the wrapper obtained earlier sees the change.
    framework::System::SetEmulatedVersionForTesting(10, 11, 6);
    version = info->OperatingSystemVersion();
    EXPECT_EQ(version.minor, 11);
    EXPECT_EQ(version.patch, 6);
    // The emulated version is shared by the whole process; later tests expect 10.10.0 again.
    framework::System::SetEmulatedVersionForTesting(10, 10, 0);
}

TEST(NSProcessInfo, ReadsTheProcessAndTheMachine) {
    auto info = Cocoa::NSProcessInfo::ProcessInfo();
    double before = procUptime();
    double uptime = info->SystemUptime();
    double after = procUptime();
    // Reading the reference clock on both sides bounds the result without a guessed tolerance.
    EXPECT_GE(uptime, before);
    EXPECT_LE(uptime, after);

    // Both factors are widened before multiplying: 4194304 pages of 4096 bytes make 17179869184,
    // which does not fit in 32 bits.
    uint64_t memory = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    EXPECT_EQ(info->PhysicalMemory(), memory);
    EXPECT_EQ(info->ProcessIdentifier(), getpid());
    EXPECT_GT(info->ProcessorCount(), 0u);
    EXPECT_GT(info->ActiveProcessorCount(), 0u);
    EXPECT_FALSE(info->HostName().IsEmpty());
    EXPECT_FALSE(info->GloballyUniqueString().IsEmpty());
    // These are two separate calls, and each must produce a new string.
    EXPECT_NE(info->GloballyUniqueString(), info->GloballyUniqueString());
    EXPECT_FALSE(info->OperatingSystemName().IsEmpty());
    ASSERT_NE(info->Arguments(), nullptr);
    ASSERT_NE(info->Environment(), nullptr);
}

TEST(NSProcessInfo, SettingsReadBack) {
    auto info = Cocoa::NSProcessInfo::ProcessInfo();
    framework::String original = info->ProcessName();
    info->ProcessName("renamed-héllo");
    EXPECT_EQ(info->ProcessName(), "renamed-héllo");
    info->ProcessName(original);

    // Ending on false shows that the setter can also clear the flag.
    for (bool flag : {true, false}) {
        info->AutomaticTerminationSupportEnabled(flag);
        EXPECT_EQ(info->AutomaticTerminationSupportEnabled(), flag);
    }
    // These calls have nothing to read back, so the test only requires that they return; each
    // disable is paired with an enable.
    info->DisableAutomaticTermination("busy");
    info->EnableAutomaticTermination("done");
    info->DisableSuddenTermination();
    info->EnableSuddenTermination();
}

TEST(NSProcessInfo, AWrapperOfNothingRaises) {
    auto nothing = framework::New<Cocoa::NSProcessInfo>(nullptr, false);
    EXPECT_THROW(nothing->OperatingSystemVersion(), framework::NilObjectException);
    EXPECT_THROW(nothing->PhysicalMemory(), framework::NilObjectException);
    EXPECT_THROW(nothing->ProcessName("x"), framework::NilObjectException);
}

TEST(Ownership, ProcessInfoWrappersLeaveTheCountAsTheyFoundIt) {
    // The shared object is not owned by the test, so the factory retains it before giving it away.
    objc::Id info = Cocoa::NSProcessInfo::ProcessInfo()->id();
    ownership::ExpectBalanced({
        {"NSProcessInfo", [&] { return objc::retained(info).take(); }, ownership::wrapAs<Cocoa::NSProcessInfo>()},
    });
}

}  // namespace
