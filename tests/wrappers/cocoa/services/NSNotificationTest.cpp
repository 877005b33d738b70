/*
 * Checks the notification and notification centre wrappers against live Objective-C objects. The
 * notification tests create one with and without its optional parts, then read it back both
 * directly and converted to a framework dictionary. The centre test posts through the wrapper to
 * two kinds of observer: a wrapper observer with a callback, and a class built at run time that
 * counts deliveries by name in a file-wide map. Later tests cover wrapper identity, wrappers
 * around nil, and retain counts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/bundles/NotificationObserver.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/services/NSNotification.h"
#include "wrappers/cocoa/services/NSNotificationCenter.h"
#include "wrappers/cocoa/strings/NSString.h"

using framework::New;
using framework::Ref;

namespace {

// Builds {"k": "v"} natively; the selector takes the value before the key. The dictionary keeps
// its own references, so both strings may be released on return. The convenience constructor hands
// back a reference the caller does not own, hence false.
Ref<Cocoa::NSDictionary> oneEntry() {
    objc::Owned key = objc::toNSString("k"), value = objc::toNSString("v");
    objc::Id dictionary = objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:",
                                               value.get(), key.get());
    return New<Cocoa::NSDictionary>(dictionary, false);
}

TEST(NSNotification, CreateReadsBackItsParts) {
    auto object = New<Cocoa::NSString>(framework::String("sender"));
    auto full = Cocoa::NSNotification::Create("Note", object, oneEntry());
    EXPECT_EQ(full->Name(), "Note");
    ASSERT_NE(full->UserInfo(), nullptr);
    auto associated = full->AssociatedObject();
    ASSERT_NE(associated, nullptr);
    EXPECT_EQ(associated->ClassName(), "Cocoa.NSObject");  // always the root wrapper
    // Compares native ids, because the associated object comes back in a different wrapper from
    // the NSString one passed in.
    EXPECT_EQ(associated->id(), object->id());

    // Default-constructed wrappers, rather than null references, must still read back as null
    // parts.
    auto bare = Cocoa::NSNotification::Create("Note", New<Cocoa::NSObject>(), New<Cocoa::NSDictionary>());
    EXPECT_EQ(bare->AssociatedObject(), nullptr);
    EXPECT_EQ(bare->UserInfo(), nullptr);
}

TEST(NSNotification, ConvertsToADictionary) {
    auto bare = Cocoa::NSNotification::Create("Note", nullptr, nullptr);
    auto converted = bare->Operator_ConvertDictionary();
    // The two entries are Name and AssociatedObject. A missing object keeps its key with a null
    // value, while missing user info has no key, so a reader has to ask HasKey for it.
    EXPECT_EQ(converted->Count(), 2u);
    EXPECT_EQ(converted->Value("Name").StringValue(), "Note");
    EXPECT_TRUE(converted->HasKey("AssociatedObject"));
    EXPECT_TRUE(converted->Value("AssociatedObject").IsNull());
    EXPECT_FALSE(converted->HasKey("UserInfo"));

    auto full = Cocoa::NSNotification::Create("Note", nullptr, oneEntry());
    // The variant holds the converted dictionary, and the user info inside it is converted too:
    // "k" reads back as "v" with no native call.
    auto asVariant = full->VariantValue().ObjectAs<framework::Dictionary>();
    ASSERT_NE(asVariant, nullptr);
    auto info = asVariant->Value("UserInfo").ObjectAs<framework::Dictionary>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Value("k").StringValue(), "v");
}

// A native observer counting what reaches it by name, so removal by name can be seen.
std::map<std::string, int> received;

// The runtime calls this as the body of count:, so the receiver and selector come first and go
// unused. A name not yet in the map starts at 0, which makes its first delivery 1.
void countNotification(objc::Id, objc::Sel, objc::Id notification) {
    received[objc::toString(objc::send<objc::Id>(notification, "name")).ToUTF8()]++;
}

// The static initialiser registers the class once, since the runtime refuses a second class of the
// same name. Callers receive an alloc/init reference that they must release.
objc::Id makeCountingObserver() {
    static objc::ClassRef cls = [] {
        objc::ClassRef made = objc_allocateClassPair(objc_getClass("NSObject"), "CorvaneTestCountingObserver", 0);
        class_addMethod(made, sel_registerName("count:"), objc::function_cast<objc::Imp>(&countNotification), "v24@0:8@16");
        objc_registerClassPair(made);
        return made;
    }();
    return objc::send<objc::Id>(objc::send<objc::Id>(cls, "alloc"), "init");
}

TEST(NSNotificationCenter, PostsReachTheObserverOnceAndRemovalByNameStopsOnlyThatName) {
    auto center = Cocoa::NSNotificationCenter::DefaultCenter();
    int delivered = 0;
    Ref<Cocoa::NSDictionary> seenInfo;
    auto observer = New<Cocoa::NotificationObserver>("Corvane.Posted", nullptr);
    // The callback captures by reference; delivered and seenInfo are declared before the observer,
    // so they outlast this reference to it.
    observer->HandleNotification = [&](Cocoa::NotificationObserver&, const Ref<Cocoa::NSNotification>& note) {
        ++delivered;
        seenInfo = note->UserInfo();
    };
    center->PostNotification("Corvane.Posted", nullptr, oneEntry());
    // Posting is synchronous, so the count can be read without running a loop.
    EXPECT_EQ(delivered, 1);
    ASSERT_NE(seenInfo, nullptr);

    // The centre does not keep its observers alive, so counter must hold the native object for as
    // long as it is registered.
    objc::Owned counter(makeCountingObserver());
    auto counterWrapper = New<Cocoa::NSObject>(counter.get(), false);
    objc::Id native = center->id();
    for (const char* name : {"Corvane.A", "Corvane.B"}) {
        objc::Owned text = objc::toNSString(name);
        // Registers the same object under two names, so that removing one can be told apart from
        // removing the observer entirely.
        objc::send(native, "addObserver:selector:name:object:", counter.get(), objc::selector("count:"), text.get(),
                   nullptr);
    }
    received.clear();
    center->RemoveObserver(counterWrapper, "Corvane.A", nullptr);
    center->PostNotification("Corvane.A", nullptr);
    center->PostNotification("Corvane.B", nullptr);
    EXPECT_EQ(received["Corvane.A"], 0);
    EXPECT_EQ(received["Corvane.B"], 1);

    center->RemoveObserver(counterWrapper, "", nullptr);  // every name
    center->PostNotification("Corvane.B", nullptr);
    EXPECT_EQ(received["Corvane.B"], 1);
}

TEST(NSNotificationCenter, TheDefaultCentreIsOneWrapper) {
    auto center = Cocoa::NSNotificationCenter::DefaultCenter();
    // Compares the references themselves, not native ids: repeated calls must return the same
    // wrapper.
    EXPECT_EQ(center, Cocoa::NSNotificationCenter::DefaultCenter());
    EXPECT_NE(center->id(), nullptr);
}

// Objective-C silently ignores a message to nil, so the exception has to come from the wrapper's
// own check.
TEST(NSNotificationCenter, AWrapperOfNothingRaisesOnEveryMember) {
    auto nothing = framework::New<Cocoa::NSNotificationCenter>(nullptr, false);
    EXPECT_THROW(nothing->PostNotification(Ref<Cocoa::NSNotification>()), framework::NilObjectException);
    EXPECT_THROW(nothing->PostNotification("x", nullptr), framework::NilObjectException);
    EXPECT_THROW(nothing->PostNotification("x", nullptr, nullptr), framework::NilObjectException);
    EXPECT_THROW(nothing->RemoveObserver(nullptr), framework::NilObjectException);
    EXPECT_THROW(nothing->RemoveObserver(nullptr, "x", nullptr), framework::NilObjectException);
}

TEST(Ownership, NotificationWrappersLeaveTheCountAsTheyFoundIt) {
    auto notification = Cocoa::NSNotification::Create("Note", nullptr, nullptr);
    objc::Id center = Cocoa::NSNotificationCenter::DefaultCenter()->id();
    ownership::ExpectBalanced({
        {"NSNotification", [&] { return objc::retained(notification->id()).take(); },
         ownership::wrapAs<Cocoa::NSNotification>()},
        {"NSNotificationCenter", [&] { return objc::retained(center).take(); },
         ownership::wrapAs<Cocoa::NSNotificationCenter>()},
    });
}

}  // namespace
