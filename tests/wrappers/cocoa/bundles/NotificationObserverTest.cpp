/*
 * Drives NotificationObserver against the process's real default notification centre, and
 * NSException against hand-made NSError objects. Most observer tests register, install a handler,
 * post by name and count the deliveries. The centre delivers synchronously, so a count can be read
 * as soon as post returns. Because the centre is shared by all tests, an observer that stayed
 * registered after its test would also hear later posts.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/bundles/NSException.h"
#include "wrappers/cocoa/bundles/NotificationObserver.h"
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/services/NSNotification.h"
#include "wrappers/cocoa/services/NSNotificationCenter.h"

using Cocoa::NotificationObserver;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// Hands out the bare native pointer and keeps no reference, which is enough because the default
// centre lives as long as the process.
objc::Id defaultCenter() { return Cocoa::NSNotificationCenter::DefaultCenter()->id(); }

// Counts the deliveries an observer raises and keeps the last name.
struct Recorder {
    int count = 0;
    String lastName;
    // The handler captures this recorder by address, so the recorder must outlive the observer.
    // The tests declare recorders before observers, and reverse destruction order then does the
    // rest.
    NotificationObserver::Handler handler() {
        return [this](NotificationObserver&, const Ref<Cocoa::NSNotification>& notification) {
            ++count;
            lastName = notification->Name();
        };
    }
};

void post(const String& name) { Cocoa::NSNotificationCenter::DefaultCenter()->PostNotification(name, nullptr); }

TEST(NotificationObserver, APostReachesEveryObserverOfItsNameOnce) {
    Recorder first, second;
    auto a = New<NotificationObserver>("CorvaneTestNote", nullptr);
    auto b = New<NotificationObserver>("CorvaneTestNote", nullptr);
    a->HandleNotification = first.handler();
    b->HandleNotification = second.handler();
    post("CorvaneTestNote");
    // Nobody registered for this name. Both counts staying at 1 shows that deliveries are filtered
    // by name.
    post("SomethingElse");
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(first.lastName, "CorvaneTestNote");
}

TEST(NotificationObserver, ADestroyedObserverGetsNothingFurther) {
    Recorder kept, dropped;
    auto stays = New<NotificationObserver>("CorvaneTestNote", nullptr);
    auto goes = New<NotificationObserver>("CorvaneTestNote", nullptr);
    stays->HandleNotification = kept.handler();
    goes->HandleNotification = dropped.handler();
    // Drops the only reference, so the observer is destroyed here and its registration has to go
    // with it. The other observer of the same name must be untouched.
    goes.reset();
    post("CorvaneTestNote");
    EXPECT_EQ(kept.count, 1);
    EXPECT_EQ(dropped.count, 0);
}

TEST(NotificationObserver, AnEmptyNameHearsEveryNameAndUnregisterEndsEveryRegistration) {
    Recorder all;
    auto observer = New<NotificationObserver>();
    observer->HandleNotification = all.handler();
    observer->Register("", nullptr);
    observer->Register("CorvaneTestNote", nullptr);  // a second registration: two deliveries of this name
    post("Anything");
    post("CorvaneTestNote");
    // "Anything" reaches only the empty-name registration, which makes 1. "CorvaneTestNote"
    // matches both registrations, which adds 2 and makes 3.
    EXPECT_EQ(all.count, 3);
    observer->Unregister();
    // The second call finds nothing left to remove and must do no harm.
    observer->Unregister();
    post("Anything");
    EXPECT_EQ(all.count, 3);
}

TEST(NotificationObserver, AConstantsSymbolNameRegistersForItsValue) {
    // GNUstep's value of the constant differs from its symbol name.
    objc::Id center = defaultCenter();
    // dlsym gives the address of the constant, which is itself a pointer to a string object, so
    // one dereference is needed to reach the string.
    String value = objc::toString(*static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, "NSUserDefaultsDidChangeNotification")));
    Recorder heard;
    NotificationObserver observer(center);
    observer.HandleNotification = heard.handler();
    observer.Register("NSUserDefaultsDidChangeNotification", nullptr);
    // Posts the constant's value while the observer registered with the symbol's name. It is heard
    // only if Register looked the symbol up.
    post(value);
    EXPECT_EQ(heard.count, 1);
}

TEST(NotificationObserver, AHandlerThatRaisesNeverUnwindsThroughTheCentre) {
    Recorder after;
    auto raising = New<NotificationObserver>("CorvaneTestNote", nullptr);
    raising->HandleNotification = [](NotificationObserver&, const Ref<Cocoa::NSNotification>&) {
        // A C++ exception must not cross the Objective-C frames of the centre that called the
        // handler, so it has to be stopped before it gets there.
        throw framework::NilObjectException("no user info");
    };
    auto later = New<NotificationObserver>("CorvaneTestNote", nullptr);
    later->HandleNotification = after.handler();
    EXPECT_NO_THROW(post("CorvaneTestNote"));
    // The second observer still gets its delivery, so one failing handler does not end the round.
    EXPECT_EQ(after.count, 1);
}

TEST(NotificationObserver, AHandlerMayDropItsOwnObserver) {
    // The handler needs a way to drop the last reference to its own observer, so the Ref sits in a
    // shared holder that the handler captures by value. That makes a cycle from observer to
    // handler to holder and back, and the reset inside the handler breaks it.
    auto observer = std::make_shared<Ref<NotificationObserver>>(New<NotificationObserver>("CorvaneTestNote", nullptr));
    int count = 0;
    (*observer)->HandleNotification = [observer, &count](NotificationObserver&, const Ref<Cocoa::NSNotification>&) {
        ++count;
        observer->reset();
    };
    // Watches the observer without keeping it alive. A second Ref here would stop the handler's
    // reset from destroying it.
    std::weak_ptr<NotificationObserver> watch = *observer;
    post("CorvaneTestNote");
    // The first post destroyed the observer, so this one finds no registration and the count stays
    // at 1.
    post("CorvaneTestNote");
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(watch.expired());
}

TEST(NotificationObserver, ANilCentreNeverDelivers) {
    // With no centre, Register and Unregister must both be harmless, and must not fall back to the
    // default centre that post uses.
    NotificationObserver observer(nullptr);
    observer.Register("CorvaneTestNote", nullptr);
    observer.Unregister();
    int count = 0;
    observer.HandleNotification = [&count](NotificationObserver&, const Ref<Cocoa::NSNotification>&) { ++count; };
    post("CorvaneTestNote");
    EXPECT_EQ(count, 0);
}

TEST(NotificationObserver, ObserversLeaveTheCentresCountAsTheyFoundIt) {
    objc::Id center = defaultCenter();
    // Taken before the observer exists. The inner block then builds and destroys it, so a retain
    // without its release would show as a higher count.
    auto before = objc::retainCount(center);
    { NotificationObserver observer(center); }
    EXPECT_EQ(objc::retainCount(center), before);
}

TEST(NSException, TakesTheErrorsCodeDescriptionAndDomain) {
    objc::Owned domain = objc::toNSString("CorvaneDomain");
    objc::Id error = objc::send<objc::Id>(objc::lookUpClass("NSError"), "errorWithDomain:code:userInfo:", domain.get(),
                                          objc::NSInteger{42}, objc::Id{nullptr});
    Cocoa::NSException made(error);
    EXPECT_EQ(made.ErrorNumber, 42);
    EXPECT_EQ(made.Domain, "CorvaneDomain");
    EXPECT_FALSE(made.Message.IsEmpty());

    // A nil error is accepted and leaves the number at 0 and both texts empty.
    Cocoa::NSException none(nullptr);
    EXPECT_EQ(none.ErrorNumber, 0);
    EXPECT_TRUE(none.Message.IsEmpty());
    EXPECT_TRUE(none.Domain.IsEmpty());
}

}  // namespace
