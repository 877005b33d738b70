#include <gtest/gtest.h>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/services/NSNotification.h"
#include "wrappers/cocoa/services/NSNotificationCenter.h"
#include "wrappers/cocoa/strings/NSString.h"

using framework::New;
using framework::Ref;

namespace {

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
    EXPECT_EQ(associated->id(), object->id());

    auto bare = Cocoa::NSNotification::Create("Note", New<Cocoa::NSObject>(), New<Cocoa::NSDictionary>());
    EXPECT_EQ(bare->AssociatedObject(), nullptr);
    EXPECT_EQ(bare->UserInfo(), nullptr);
}

TEST(NSNotificationCenter, TheDefaultCentreIsOneWrapper) {
    auto center = Cocoa::NSNotificationCenter::DefaultCenter();
    EXPECT_EQ(center, Cocoa::NSNotificationCenter::DefaultCenter());
    EXPECT_NE(center->id(), nullptr);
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
