/*
 * Checks that the Cocoa string wrappers keep native reference counts balanced and that a native
 * object gets the wrapper matching its class. One table pairs a way to make each native object
 * with a way to wrap it and goes to the ownership harness; a second list holds wrappers built
 * through their allocating constructors. The remaining tests look classes up by name, let
 * NSObjectFromID choose a wrapper, and pass a formatter through its wrapper and back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/strings/NSCharacterSet.h"
#include "wrappers/cocoa/strings/NSFormatter.h"
#include "wrappers/cocoa/strings/NSMutableCharacterSet.h"
#include "wrappers/cocoa/strings/NSMutableString.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

using framework::New;
using framework::Ref;
using framework::String;

namespace {

using ownership::made;
using ownership::Maker;
using ownership::wrapAs;

// The makers hand out references that the caller owns. The locale goes through copy for that
// reason: by Cocoa convention copy returns an owned object, while currentLocale does not.
// NSFormatter is abstract, so a number formatter takes its place.
std::vector<Maker> makers() {
    return {
        {"NSString", [] { return objc::toNSString("text").take(); }, wrapAs<Cocoa::NSString>()},
        {"NSMutableString", [] { return made("NSMutableString"); }, wrapAs<Cocoa::NSMutableString>()},
        {"NSCharacterSet", [] { return objc::send<objc::Id>(objc::Owned(made("NSMutableCharacterSet")).get(), "copy"); },
         wrapAs<Cocoa::NSCharacterSet>()},
        {"NSMutableCharacterSet", [] { return made("NSMutableCharacterSet"); }, wrapAs<Cocoa::NSMutableCharacterSet>()},
        {"NSFormatter", [] { return made("NSNumberFormatter"); }, wrapAs<Cocoa::NSFormatter>()},
        {"NSLocale", [] { return objc::send<objc::Id>(made("NSLocale", "currentLocale"), "copy"); },
         wrapAs<Cocoa::NSLocale>()},
    };
}

TEST(Ownership, EveryStringWrapperLeavesTheCountAsItFoundIt) { ownership::ExpectBalanced(makers()); }

TEST(Ownership, AllocatingConstructorsHandTheirOneReferenceToTheWrapper) {
    std::vector<std::pair<const char*, Ref<Cocoa::NSObject>>> wrappers = {
        {"NSString", New<Cocoa::NSString>(String("abc"), 4)},
        {"NSString copy", New<Cocoa::NSString>(New<Cocoa::NSString>(String("abc")))},
        {"NSMutableString", New<Cocoa::NSMutableString>(String("abc"))},
        {"NSMutableString bytes", New<Cocoa::NSMutableString>(String("abc"), 4)},
        {"NSLocale", New<Cocoa::NSLocale>(String("en_US"))},
    };
    // These wrappers are made in two steps, New and then Constructor, and must have both behind
    // them before they join the list that is checked.
    auto set = New<Cocoa::NSMutableCharacterSet>();
    set->Constructor();
    wrappers.emplace_back("NSMutableCharacterSet", std::move(set));
    auto capacity = New<Cocoa::NSMutableString>();
    capacity->Constructor(uint32_t{8});
    wrappers.emplace_back("NSMutableString capacity", std::move(capacity));
    wrappers.emplace_back("mutable copy", Cocoa::NSCharacterSet::CreateFromString("ab")->MakeMutableCopy());

    ownership::ExpectEachHoldsOne(wrappers);
}

TEST(Ownership, FactoryTableClassesJoinTheRegistry) {
    for (const char* name : {"NSString", "NSMutableString", "NSCharacterSet", "NSMutableCharacterSet"})
        EXPECT_NE(Cocoa::WrapperRegistry::Find(name), nullptr) << name;

    objc::Owned mutableText(made("NSMutableString"));
    auto wrapper = Cocoa::NSObjectFromID(mutableText.get(), false, false);
    // NSMutableString is a subclass of NSString, so a lookup that settled for the base class would
    // give the wrong wrapper here.
    EXPECT_EQ(wrapper->ClassName(), "Cocoa.NSMutableString");
    objc::Owned text = objc::toNSString("abc");
    EXPECT_EQ(Cocoa::NSObjectFromID(text.get(), false, false)->ClassName(), "Cocoa.NSString");
    objc::Owned set(made("NSMutableCharacterSet"));
    EXPECT_EQ(Cocoa::NSObjectFromID(set.get(), false, false)->ClassName(), "Cocoa.NSMutableCharacterSet");
    objc::Owned formatter(made("NSNumberFormatter"));
    EXPECT_EQ(Cocoa::NSObjectFromID(formatter.get(), false, true), nullptr);
}

TEST(NSFormatter, HoldsAndHandsOnItsFormatter) {
    objc::Owned native(made("NSNumberFormatter"));
    auto a = New<Cocoa::NSFormatter>(native.get(), false);
    auto b = New<Cocoa::NSFormatter>(native.get(), false);
    // Two separate wrappers around one native object compare as 0, so the result follows the
    // native object and not the wrapper's address.
    EXPECT_EQ(a->Operator_Compare(b.get()), 0);
    EXPECT_EQ(a->Operator_Convert(), native.get());
    EXPECT_EQ(a->VariantValue().ObjectAs<Cocoa::NSFormatter>(), a);
    EXPECT_EQ(New<Cocoa::NSFormatter>(nullptr, false)->Operator_Convert(), nullptr);
}

}  // namespace
