/*
 * Posts workspace notifications through the workspace's own centre and checks which events a
 * workspace wrapper raises and with what values. The order is to subscribe, post, turn the run
 * loop until the expected events have come, then compare the recorded names and values. Waiting is
 * needed because a posted notification returns by way of a server process and not during the call.
 * A process-specific marker in the user info keeps notifications of other test processes out of
 * the records.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/System.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSMutableDictionary.h"
#include "wrappers/cocoa/services/NSNotification.h"
#include "wrappers/cocoa/services/NSNotificationCenter.h"
#include "wrappers/cocoa/services/NSRunningApplication.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/system/NSWorkspace.h"

using Cocoa::NSNotification;
using Cocoa::NSWorkspace;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// The workspace's centre posts through GNUstep's distributed notification server (gdnc, started by
// GNUstep on first use), which every test process shares: each process marks its own notifications
// and the recorders below count only those.
const std::string marker = "corvane-" + std::to_string(getpid());
// The user info key that carries the marker; `userInfo` writes it and `ours` looks for it, so both
// must use this constant.
constexpr const char* kMarkerKey = "CorvaneTestMarker";

// Runs the run loop until done() holds or a generous deadline passes; answers done().
bool runUntil(const std::function<bool()>& done) {
    // The steady clock keeps the limit at twenty seconds even if the system time is changed
    // meanwhile.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    objc::Id loop = objc::send<objc::Id>(objc::lookUpClass("NSRunLoop"), "currentRunLoop");
    // The condition is tested before the loop runs, so one that already holds costs no wait. Each
    // turn lasts up to 50 milliseconds and has its own pool, so temporary objects do not pile up
    // during a long wait.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        objc::AutoreleasePool pool;
        objc::send(loop, "runUntilDate:",
                   objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSinceNow:", 0.05));
    }
    // Asked once more, so that a condition met during the last turn still counts as success.
    return done();
}

// A notification with no user info counts as foreign. Tests about such bare notifications
// therefore cannot rely on this filter and need a handler of their own.
bool ours(const Ref<NSNotification>& notification) {
    auto info = notification->UserInfo();
    if (!info) return false;
    objc::Owned key = objc::toNSString(kMarkerKey);
    return objc::toString(info->Value(key.get())).ToUTF8() == marker;
}

// A user info of text values (and NSURLs where a value is one), marked as this process's.
Ref<Cocoa::NSMutableDictionary> userInfo(const std::vector<std::pair<String, objc::Id>>& entries) {
    auto info = Cocoa::NSMutableDictionary::Create();
    objc::Owned key = objc::toNSString(kMarkerKey), value = objc::toNSString(marker);
    info->Value(key.get(), value.get());
    // The key string is owned for one pass only, which is enough because the dictionary keeps its
    // own copy of a key.
    for (const auto& [name, object] : entries) {
        objc::Owned text = objc::toNSString(name);
        info->Value(text.get(), object);
    }
    return info;
}

// The sender is left null, and the info may be null too, which is how a bare notification is
// posted.
void post(const String& name, const Ref<Cocoa::NSDictionary>& info) {
    NSWorkspace::NotificationCenter()->PostNotification(name, nullptr, info);
}

// One subscribed workspace wrapper and what its events saw of this process's notifications.
struct Subscriber {
    // Calling `Constructor` is what subscribes; creating the wrapper alone does not. The handlers
    // capture `this`, so a subscriber must stay at one address and must not be copied or moved
    // while its workspace can still raise events.
    Subscriber() {
        workspace->Constructor();
        // Makes handlers for events that carry no values. The returned lambda keeps only the
        // pointer to the event name, which stays valid because the names are string literals.
        auto plain = [this](const char* event) {
            return [this, event](NSWorkspace&, const Ref<NSNotification>& notification) {
                if (ours(notification)) seen.push_back(event);
            };
        };
        workspace->NSWorkspaceOtherNotification = plain("other");
        workspace->NSWorkspaceWillSleepNotification = plain("will sleep");
        // A null application is written down as "nil", so it still takes one place in the values
        // and can be told from an application with an empty description.
        workspace->NSWorkspaceDidLaunchApplicationNotification =
            [this](NSWorkspace&, const Ref<NSNotification>& notification, const Ref<Cocoa::NSRunningApplication>& app) {
                if (!ours(notification)) return;
                seen.push_back("did launch");
                values.push_back(app ? app->Description() : String("nil"));
            };
        // Null and empty differ here: a null volume is recorded as "nil", while a wrapper of
        // nothing gives its empty description. The name is recorded as it comes.
        workspace->NSWorkspaceDidMountNotification = [this](NSWorkspace&, const Ref<NSNotification>& notification,
                                                            const Ref<Cocoa::NSURL>& volume, const String& name) {
            if (!ours(notification)) return;
            seen.push_back("did mount");
            values.push_back(volume ? volume->Description() : String("nil"));
            values.push_back(name);
        };
        workspace->NSWorkspaceDidRenameVolumeNotification =
            [this](NSWorkspace&, const Ref<NSNotification>& notification, const Ref<Cocoa::NSURL>& oldVolume,
                   const String& oldName, const Ref<Cocoa::NSURL>& volume, const String& name) {
                if (!ours(notification)) return;
                seen.push_back("did rename");
                for (const String& value : {oldVolume->Description(), oldName, volume->Description(), name})
                    values.push_back(value);
            };
        // The operation number is turned into text so that one list can hold the values of all
        // events, for example 42 as "42".
        workspace->NSWorkspaceDidPerformFileOperationNotification =
            [this](NSWorkspace&, const Ref<NSNotification>& notification, int32_t operation) {
                if (!ours(notification)) return;
                seen.push_back("file operation");
                values.push_back(std::to_string(operation).c_str());
            };
    }
    // Held by reference count, so a test can end the subscription early by resetting this while
    // the records stay readable.
    Ref<NSWorkspace> workspace = New<NSWorkspace>();
    std::vector<std::string> seen;
    std::vector<String> values;
};

// The owned string is a temporary that lives to the end of the whole expression, so it is still
// valid while the URL is being made.
objc::Id url(const char* text) {
    return objc::send<objc::Id>(objc::lookUpClass("NSURL"), "URLWithString:", objc::toNSString(text).get());
}

// `take` gives up the wrapper's ownership and `autorelease` hands that reference to the current
// pool. Without the second step the string would leak; with a plain `get` it would be released too
// soon.
objc::Id text(const char* value) {
    return objc::send<objc::Id>(objc::toNSString(value).take(), "autorelease");
}

objc::Id number(int value) { return objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithInt:", value); }

TEST(WorkspaceNotifications, EachNotificationRaisesItsEventWithTheValuesOfItsUserInfo) {
    Subscriber subscriber;
    struct Case {
        const char* name;
        std::vector<std::pair<String, objc::Id>> entries;
        const char* event;
        std::vector<String> values;
    };
    // The table holds raw autoreleased objects. They outlast the waits below because `runUntil`
    // drains only the pools it opened itself, not the one these belong to.
    const std::vector<Case> cases = {
        {"NSWorkspaceDidLaunchApplicationNotification", {{"NSWorkspaceApplicationKey", text("Pro Tools")}}, "did launch",
         {"Pro Tools"}},
        {"NSWorkspaceDidMountNotification",
         {{"NSWorkspaceVolumeURLKey", url("file:///media/Sessions/")}, {"NSWorkspaceVolumeLocalizedNameKey", text("Sessions")}},
         "did mount", {"file:///media/Sessions/", "Sessions"}},
        // The old URL and name come before the new ones.
        {"NSWorkspaceDidRenameVolumeNotification",
         {{"NSWorkspaceVolumeOldURLKey", url("file:///media/Old/")},
          {"NSWorkspaceVolumeOldLocalizedNameKey", text("Old")},
          {"NSWorkspaceVolumeURLKey", url("file:///media/New/")},
          {"NSWorkspaceVolumeLocalizedNameKey", text("New")}},
         "did rename", {"file:///media/Old/", "Old", "file:///media/New/", "New"}},
        {"NSWorkspaceDidPerformFileOperationNotification", {{"NSOperationNumber", number(42)}}, "file operation", {"42"}},
        // Missing keys are no error: a wrapper of nothing, an empty name, the number 0.
        {"NSWorkspaceDidMountNotification", {}, "did mount", {"", ""}},
        {"NSWorkspaceDidPerformFileOperationNotification", {}, "file operation", {"0"}},
        {"NSWorkspaceWillSleepNotification", {}, "will sleep", {}},
        {"CorvaneSomethingElseNotification", {}, "other", {}},
    };
    // Cases run one at a time with the records emptied first, so an event is matched to the
    // notification just posted.
    for (const Case& c : cases) {
        subscriber.seen.clear();
        subscriber.values.clear();
        post(c.name, userInfo(c.entries));
        EXPECT_TRUE(runUntil([&] { return !subscriber.seen.empty(); })) << c.name;
        // Comparing the whole list also catches a notification that raised a second event along
        // with the expected one.
        EXPECT_EQ(subscriber.seen, std::vector<std::string>{c.event}) << c.name;
        EXPECT_EQ(subscriber.values, c.values) << c.name;
    }
}

// With version 10.5.8 emulated, the launch event gives "nil", the mount event gives "nil" and an
// empty name although a name was posted, and the file operation still gives 7. Three events thus
// leave four values.
TEST(WorkspaceNotifications, BeforeTenSixOnlyTheFileOperationReadsItsUserInfo) {
    Subscriber subscriber;
    framework::System::SetEmulatedVersionForTesting(10, 5, 8);
    post("NSWorkspaceDidLaunchApplicationNotification", userInfo({{"NSWorkspaceApplicationKey", text("Pro Tools")}}));
    post("NSWorkspaceDidMountNotification", userInfo({{"NSWorkspaceVolumeLocalizedNameKey", text("Sessions")}}));
    post("NSWorkspaceDidPerformFileOperationNotification", userInfo({{"NSOperationNumber", number(7)}}));
    // The outcome is stored and not asserted at once, because the emulated version must be put
    // back before a failed assertion can leave the test.
    bool all = runUntil([&] { return subscriber.seen.size() == 3; });
    framework::System::SetEmulatedVersionForTesting(10, 10, 0);
    ASSERT_TRUE(all);
    EXPECT_EQ(subscriber.values, (std::vector<String>{"nil", "nil", "", "7"}));
}

TEST(WorkspaceNotifications, ANotificationWithoutUserInfoRaisesNothingAndThrowsNothingThroughTheCentre) {
    Subscriber subscriber;
    int bare = 0;
    // Replaces the recording handler, which would drop a bare notification as foreign. This one
    // counts exactly those without user info, so a wrongly raised event becomes visible.
    subscriber.workspace->NSWorkspaceDidLaunchApplicationNotification =
        [&](NSWorkspace&, const Ref<NSNotification>& notification, const Ref<Cocoa::NSRunningApplication>&) {
            if (!notification->UserInfo()) ++bare;
        };
    EXPECT_NO_THROW(post("NSWorkspaceDidLaunchApplicationNotification", nullptr));
    EXPECT_NO_THROW(post("NSWorkspaceDidPerformFileOperationNotification", nullptr));
    // The observer goes on: a later notification arrives, and arrives after the bare ones.
    post("NSWorkspaceWillSleepNotification", userInfo({}));
    EXPECT_TRUE(runUntil([&] { return !subscriber.seen.empty(); }));
    EXPECT_EQ(bare, 0);
    EXPECT_EQ(subscriber.seen, std::vector<std::string>{"will sleep"});
}

TEST(WorkspaceNotifications, ReachesEverySubscriberOnceAndNoneThatIsGoneOrNeverSubscribed) {
    objc::Id center = NSWorkspace::NotificationCenter()->id();
    // Taken before any subscriber exists, so it is the count to which the centre must return at
    // the end.
    auto before = objc::retainCount(center);
    Subscriber first, second, gone;
    // Unsubscribed before the post, while its record stays alive to show that nothing arrived.
    gone.workspace.reset();
    // A wrapper the factory's way (the default constructor only) never subscribes.
    auto plain = New<NSWorkspace>();
    int plainEvents = 0;
    plain->NSWorkspaceWillSleepNotification = [&](NSWorkspace&, const Ref<NSNotification>&) { ++plainEvents; };

    post("NSWorkspaceWillSleepNotification", userInfo({}));
    // Waits for both live subscribers, since the first one's event may arrive before the second
    // one's.
    EXPECT_TRUE(runUntil([&] { return !first.seen.empty() && !second.seen.empty(); }));
    EXPECT_EQ(first.seen.size(), 1U);
    EXPECT_EQ(second.seen.size(), 1U);
    EXPECT_TRUE(gone.seen.empty());
    EXPECT_EQ(plainEvents, 0);

    // Reset by hand because the destructors would run only after the check. `plain` is still alive
    // here, so an unchanged count also shows that it holds no reference to the centre.
    first.workspace.reset();
    second.workspace.reset();
    EXPECT_EQ(objc::retainCount(center), before);
}

TEST(WorkspaceNotifications, TheCentreWrapperRetainsTheWorkspacesCentreForItsLife) {
    auto center = NSWorkspace::NotificationCenter();
    ASSERT_TRUE(center);
    // This count already includes the wrapper above. A second wrapper of the same centre must add
    // exactly one and give it back at the end of its scope.
    auto before = objc::retainCount(center->id());
    {
        auto again = NSWorkspace::NotificationCenter();
        EXPECT_EQ(again->id(), center->id());
        EXPECT_EQ(objc::retainCount(center->id()), before + 1);
    }
    EXPECT_EQ(objc::retainCount(center->id()), before);
}

}  // namespace
