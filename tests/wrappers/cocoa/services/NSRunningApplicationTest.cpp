/*
 * Runs the running-application wrapper against real processes: this test program, a spawned sleep
 * child, and lookups that match nothing. What it says of the child is checked against the clock
 * and waitpid, and what it says of this process against the shared application object. That object
 * is one for the whole process, so the launch test depends on nothing having run the application
 * earlier. The last test checks that wrapping leaves reference counts balanced.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/framework/FrameworkExceptions.h"
#include "tests/harness/SharedApplication.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/services/NSRunningApplication.h"
#include "wrappers/cocoa/system/NSURL.h"

extern char** environ;

namespace {

// Wall-clock seconds since 1970. It has to be the real-time clock, because the result is compared
// with timeIntervalSince1970; a monotonic clock counts from another origin.
double now() {
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    return static_cast<double>(clock.tv_sec) + static_cast<double>(clock.tv_nsec) / 1e9;
}

// The arguments in cmdline are separated by NUL bytes, so the text begins with the program name. A
// process that is gone gives an empty text, which the polling loop below takes as not ready yet.
std::string commandOf(pid_t pid) {
    std::ifstream commandLine("/proc/" + std::to_string(pid) + "/cmdline");
    std::stringstream text;
    text << commandLine.rdbuf();
    return text.str();
}

TEST(NSRunningApplication, TheCurrentApplicationIsThisProcess) {
    auto current = Cocoa::NSRunningApplication::CurrentApplication();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->ProcessIdentifier(), getpid());
    EXPECT_FALSE(current->Terminated());
    EXPECT_NE(current->ExecutableURL(), nullptr);
    // A missing bundle comes back as a wrapper with a null native id, not as a null wrapper, so
    // the id is what gets compared.
    EXPECT_EQ(current->BundleURL()->id(), nullptr);  // a test program lies in no bundle
    EXPECT_EQ(current->BundleIdentifier(), "");

    auto converted = current->Operator_ConvertDictionary();
    EXPECT_EQ(converted->Count(), 2u);
    EXPECT_EQ(converted->Value("Localized Name").StringValue(), current->LocalizedName());
    EXPECT_EQ(converted->Value("NSRunningApplication object").ObjectAs<Cocoa::NSRunningApplication>(), current);
}

TEST(NSRunningApplication, AChildIsReadAndTerminated) {
    // This reading and the one after the spawn bracket the launch date that is read back later.
    double before = now();
    pid_t child = 0;
    char program[] = "sleep", duration[] = "30";
    char* arguments[] = {program, duration, nullptr};
    ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, arguments, environ), 0);
    double after = now();
    // The child shows its own command line only once its exec has finished.
    for (int wait = 0; wait < 200 && commandOf(child).rfind("sleep", 0) != 0; ++wait) usleep(5000);

    auto application = Cocoa::NSRunningApplication::RunningApplication(child);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->ProcessIdentifier(), child);
    EXPECT_EQ(application->LocalizedName(), "sleep");
    auto launched = application->LaunchDate();
    ASSERT_NE(launched, nullptr);
    double at = objc::send<double>(launched->id(), "timeIntervalSince1970");
    // At 100 ticks a second this is 0.01 s, the slack allowed on either side of the bracket.
    const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));  // the kernel counts starts in ticks
    EXPECT_GE(at, before - tick);
    EXPECT_LE(at, after + tick);
    EXPECT_NE(application->ExecutableArchitecture(), 0);
    EXPECT_FALSE(application->Terminated());
    EXPECT_FALSE(application->Activate());  // another process's application is not brought forward
    // Another process answers as a plain one: no GUI of its own can be seen from here.
    EXPECT_EQ(application->ActivationPolicy(), Cocoa::NSRunningApplication::NSApplicationActivationPolicyProhibited);
    EXPECT_FALSE(application->Active());
    EXPECT_FALSE(application->Hidden());
    EXPECT_FALSE(application->OwnsMenuBar());
    EXPECT_TRUE(application->FinishedLaunching());
    EXPECT_EQ(application->Icon(), nullptr);

    EXPECT_TRUE(application->Terminate());
    int status = 0;
    // Reaping comes before the Terminated check: until it is waited for, a killed child stays a
    // zombie and its pid still exists.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(application->Terminated());
    EXPECT_FALSE(application->ForceTerminate());
}

TEST(NSRunningApplicationOfThisProcess, AnswersFromTheSharedApplication) {
    objc::Id shared = testing_support::SharedApplication();
    objc::send(shared, "setActivationPolicy:", objc::NSInteger{1});
    auto current = Cocoa::NSRunningApplication::CurrentApplication();
    EXPECT_EQ(current->ActivationPolicy(), Cocoa::NSRunningApplication::NSApplicationActivationPolicyAccessory);
    EXPECT_EQ(current->Active(), Cocoa::FromBOOL(objc::send<objc::BOOL>(shared, "isActive")));
    EXPECT_FALSE(current->Hidden());
    // Not launched yet: the run loop has not finished launching the application.
    EXPECT_FALSE(current->FinishedLaunching());
    EXPECT_FALSE(current->OwnsMenuBar());
    objc::Id image = objc::send<objc::Id>(shared, "applicationIconImage");
    auto icon = current->Icon();
    // Without an icon both sides are null and the comparison still holds.
    EXPECT_EQ(icon ? icon->id() : nullptr, image);

    // Launching happens as the application's run loop first starts: run it once and stop at once.
    objc::send(shared, "performSelector:withObject:afterDelay:", objc::selector("stop:"), objc::Id{}, 0.0);
    // The stop: has to be queued before this call, since run blocks until the application is
    // stopped.
    objc::send(shared, "run");
    EXPECT_TRUE(current->FinishedLaunching());
    EXPECT_TRUE(current->OwnsMenuBar());
}

TEST(NSRunningApplication, LookupsThatFindNothingAnswerNil) {
    // 0x3FFFFFFF is 1073741823, far beyond Linux's pid limit of 4194304, so no process can match.
    // The int32_t selects the lookup by pid rather than the one by identifier.
    EXPECT_EQ(Cocoa::NSRunningApplication::RunningApplication(int32_t{0x3FFFFFFF}), nullptr);
    EXPECT_EQ(Cocoa::NSRunningApplication::RunningApplication(framework::String("org.corvane.none")), nullptr);
    // A wrapper around a null native object can be made; it is the call on it that raises.
    auto nothing = framework::New<Cocoa::NSRunningApplication>(nullptr, false);
    EXPECT_THROW(nothing->Terminate(), framework::NilObjectException);
}

TEST(Ownership, RunningApplicationWrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({
        {"NSRunningApplication",
         [] { return objc::retained(Cocoa::NSRunningApplication::CurrentApplication()->id()).take(); },
         ownership::wrapAs<Cocoa::NSRunningApplication>()},
    });
}

}  // namespace
