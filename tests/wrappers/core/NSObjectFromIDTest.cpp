/*
 * Checks how a native object gets its wrapper: the factory goes up the object's class chain and
 * uses the first class name that has a maker in the registry, with NSObject as the last resort
 * unless the caller excludes it. The tests put makers of their own into the registry for the
 * length of a scope and compare the class name that the resulting wrapper reports. The rest covers
 * who owns the reference afterwards, which registrations are refused, and the class helpers.
 */
#include <gtest/gtest.h>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/services/NSProcessInfo.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

using namespace Cocoa;

namespace {

// Stand-ins for wrapper classes of later subsystems, so the factory's walk can be shown now.
struct TestString : NSObject {
    framework::String ClassName() const override { return "Test.NSString"; }
};
struct TestMutableString : TestString {
    framework::String ClassName() const override { return "Test.NSMutableString"; }
};

// Gives the makers one signature, so that a plain function pointer can stand for any wrapper type
// in the registry.
template <typename T>
framework::Ref<NSObject> make() {
    return framework::New<T>();
}

objc::ClassRef runtimeSubclass(const char* name, const char* superclass) {
    // The runtime holds a class name only once, so a class left by an earlier run in the same
    // process is used again. Its superclass is not compared with the one asked for.
    if (objc::ClassRef existing = objc::lookUpClass(name)) return existing;
    objc::ClassBuilder builder(objc::lookUpClass(superclass), name);
    return builder.Register();
}

objc::Owned instanceOf(objc::ClassRef cls) { return objc::Owned(objc::send<objc::Id>(cls, "new")); }

// The second argument of the factory is false, so the caller keeps its reference. A missing
// wrapper becomes the text "nil", which lets one table hold both outcomes.
framework::String wrapperName(objc::Id id, bool excludeNSObject) {
    auto wrapper = NSObjectFromID(id, false, excludeNSObject);
    return wrapper ? wrapper->ClassName() : framework::String("nil");
}

TEST(NSObjectFromID, PicksTheMostDerivedRegisteredWrapperAlongTheClassChain) {
    // Only NSString gets a test maker at first. A mutable string must still come out as
    // Cocoa.NSMutableString, because its own class stands before NSString in the chain.
    WrapperRegistry::ScopedMaker string("NSString", &make<TestString>);
    objc::Owned immutable = objc::toNSString("text");
    objc::Owned mutableText(objc::send<objc::Id>(objc::lookUpClass("NSMutableString"), "new"));
    objc::Owned plain(objc::send<objc::Id>(objc::lookUpClass("NSObject"), "new"));
    objc::Owned unlisted = instanceOf(runtimeSubclass("CorvaneUnlistedClass", "NSObject"));
    // This class carries a name known from Cocoa that has no maker, so the walk has to pass over
    // it and go on to NSObject.
    objc::Owned unwrappedName = instanceOf(runtimeSubclass("NSTableViewDataSource", "NSObject"));
    // processInfo returns a shared object that the caller does not own, so it is not put into an
    // Owned, which would release it.
    objc::Id processInfo = objc::send<objc::Id>(objc::lookUpClass("NSProcessInfo"), "processInfo");

    struct Case {
        const char* what;
        objc::Id id;
        bool exclude;
        const char* wrapper;
    };
    const Case cases[] = {
        {"a private subclass of NSString", immutable.get(), false, "Test.NSString"},
        {"a mutable string, wrapped by its own class", mutableText.get(), false, "Cocoa.NSMutableString"},
        {"a plain NSObject", plain.get(), false, "Cocoa.NSObject"},
        {"a plain NSObject, NSObject excluded", plain.get(), true, "nil"},
        {"an unlisted subclass of NSObject", unlisted.get(), false, "Cocoa.NSObject"},
        {"an unlisted subclass, NSObject excluded", unlisted.get(), true, "nil"},
        {"a class named as one of the three without a wrapper", unwrappedName.get(), false, "Cocoa.NSObject"},
        {"the process information", processInfo, false, "Cocoa.NSProcessInfo"},
        {"nil", nullptr, false, "nil"},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapperName(c.id, c.exclude).Bytes(), c.wrapper) << c.what;

    // Until the end of the scope this maker takes the place of the one that gave
    // Cocoa.NSMutableString in the table above.
    WrapperRegistry::ScopedMaker mutableString("NSMutableString", &make<TestMutableString>);
    EXPECT_EQ(wrapperName(mutableText.get(), false).Bytes(), "Test.NSMutableString");
}

TEST(NSObjectFromID, AnObjectOfAnotherRootClassGetsNoWrapper) {
    objc::ClassRef root = objc::lookUpClass("Object");  // the runtime's own root class
    ASSERT_NE(root, nullptr);
    // The object does not descend from NSObject, so it is made and freed with the runtime's own
    // functions instead of messages such as new and release.
    objc::Id instance = class_createInstance(root, 0);
    // The chain holds just the root class itself, so the walk meets neither a registered name nor
    // NSObject to fall back on.
    EXPECT_EQ(ClassNameChain(instance).size(), 1u);
    EXPECT_EQ(NSObjectFromID(instance, false, false), nullptr);
    object_dispose(instance);
}

TEST(NSObjectFromID, OwnershipFollowsTheFlagAndStaysWithTheCallerWhenNothingIsMade) {
    objc::Owned plain(objc::send<objc::Id>(objc::lookUpClass("NSObject"), "new"));
    objc::NSUInteger before = objc::retainCount(plain.get());
    { auto wrapper = NSObjectFromID(plain.get(), false, false); }
    EXPECT_EQ(objc::retainCount(plain.get()), before);

    // This extra reference is the one offered to the factory. With NSObject excluded no wrapper is
    // made and the offer is not taken up; the next call makes a wrapper, which releases it at the
    // end of its scope.
    objc::send<objc::Id>(plain.get(), "retain");
    EXPECT_EQ(NSObjectFromID(plain.get(), true, true), nullptr);
    EXPECT_EQ(objc::retainCount(plain.get()), before + 1);  // still the caller's
    { auto owner = NSObjectFromID(plain.get(), true, false); }
    EXPECT_EQ(objc::retainCount(plain.get()), before);
}

TEST(WrapperRegistry, OnlyTheFactoryTableJoins) {
    EXPECT_TRUE(WrapperRegistry::InTable("NSColorSpace"));
    // Being in the table is not enough to register a name: NSColorSpace is in it and is still
    // refused. A refusal shows only in the result, so a caller that ignores it learns nothing.
    EXPECT_FALSE(WrapperRegistry::Register("NSColorSpace", &make<TestString>));
    EXPECT_FALSE(WrapperRegistry::Register("NSPredicate", &make<TestString>));
    EXPECT_FALSE(WrapperRegistry::Register("NSObject", &make<TestString>));  // taken by the root
    EXPECT_NE(WrapperRegistry::Find("NSProcessInfo"), nullptr);
}

TEST(CocoaClasses, ChainsInheritanceAndRanges) {
    objc::Owned text = objc::toNSString("x");
    objc::Id number = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithInt:", 3);
    auto chain = ClassNameChain(text.get());
    // A string's real class is a subclass of NSString or NSString itself, so the length of its
    // chain may vary, but there are at least two classes and the last is NSObject.
    ASSERT_GE(chain.size(), 2u);
    EXPECT_EQ(chain.back().Bytes(), "NSObject");
    EXPECT_TRUE(InheritsFromClass(text.get(), "NSString"));
    EXPECT_FALSE(InheritsFromClass(number, "NSString"));
    // A nil object is a valid question for these helpers: it inherits from nothing and has an
    // empty chain.
    EXPECT_FALSE(InheritsFromClass(nullptr, "NSObject"));
    EXPECT_TRUE(ClassNameChain(nullptr).empty());
    EXPECT_EQ(NSClassFromString("NoSuchClassAnywhere"), nullptr);
    EXPECT_EQ(NSClassFromString("NSString"), objc::lookUpClass("NSString"));
    NSRange range = NSMakeRange(3, 5);
    EXPECT_EQ(range.location, 3u);
    EXPECT_EQ(range.length, 5u);
}

}  // namespace
