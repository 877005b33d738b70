#include <gtest/gtest.h>

#include <algorithm>

#include "platform/framework/NSStringBridge.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/datetime/NSTimeZone.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSDate;
using Cocoa::NSTimeZone;
using framework::New;
using framework::String;

namespace {

constexpr double kJuly2025 = 1751328000;  // 2025-07-01 00:00:00 GMT

TEST(NSTimeZone, AnswersAZoneForADate) {
    auto paris = NSTimeZone::CreateFromName("Europe/Paris");
    ASSERT_NE(paris, nullptr);
    auto july = NSDate::DateSince1970(kJuly2025);
    EXPECT_EQ(paris->Name(), "Europe/Paris");
    EXPECT_EQ(paris->SecondsFromGMTForDate(july), 7200);
    EXPECT_EQ(paris->AbbreviationForDate(july), "CEST");
    EXPECT_TRUE(paris->IsDSTForDate(july));
    EXPECT_EQ(paris->DSTOffsetForDate(july), 3600);
    EXPECT_EQ(paris->NextDSTTransition(july)->TimeIntervalSince1970(), 1761440400);
    EXPECT_FALSE(paris->Abbreviation().IsEmpty());
    EXPECT_GE(paris->SecondsFromGMT(), 3600);
    EXPECT_EQ(paris->IsDST(), paris->DSTOffset() != 0);
    EXPECT_NE(paris->NextDSTTransition()->Operator_Compare(nullptr), 0);
    EXPECT_FALSE(paris->Description().IsEmpty());
    EXPECT_TRUE(paris->IsEqual(New<NSTimeZone>(String("Europe/Paris"))));
    EXPECT_FALSE(paris->IsEqual(NSTimeZone::CreateFromName("UTC")));
}

TEST(NSTimeZone, AnAbsentDateAnswersEmptyWithoutASend) {
    auto paris = NSTimeZone::CreateFromName("Europe/Paris");
    for (const auto& absent : {framework::Ref<NSDate>(), New<NSDate>()}) {
        EXPECT_TRUE(paris->AbbreviationForDate(absent).IsEmpty());
        EXPECT_EQ(paris->DSTOffsetForDate(absent), 0);
        EXPECT_FALSE(paris->IsDSTForDate(absent));
    }
}

TEST(NSTimeZone, UnknownNamesAndZonesWithoutTransitions) {
    EXPECT_EQ(NSTimeZone::CreateFromName("Nowhere/City"), nullptr);
    auto unknown = New<NSTimeZone>(String("Nowhere/City"));
    EXPECT_TRUE(unknown->Name().IsEmpty());
    EXPECT_EQ(unknown->SecondsFromGMT(), 0);
    auto utc = NSTimeZone::CreateFromName("UTC");
    auto next = utc->NextDSTTransition();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Operator_Compare(nullptr), 0);
    EXPECT_EQ(utc->NextDSTTransition(NSDate::Now()), nullptr);
}

TEST(NSTimeZone, TheClassAnswersItsZonesAndData) {
    ASSERT_NE(NSTimeZone::LocalTimeZone(), nullptr);
    auto first = NSTimeZone::SystemTimeZone(), second = NSTimeZone::SystemTimeZone();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Operator_Compare(second.get()), 0);
    EXPECT_EQ(NSTimeZone::ResetSystemTimeZone(), nullptr);
    auto names = NSTimeZone::KnownTimeZoneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), String("Europe/Paris")), names.end());
    EXPECT_FALSE(NSTimeZone::DataVersion().IsEmpty());
    EXPECT_NE(NSTimeZone::CreateFromAbbreviation("CET"), nullptr);
}

TEST(NSTimeZone, TheDefaultZoneIsSetThroughEitherForm) {
    auto before = NSTimeZone::DefaultTimeZone();
    NSTimeZone::DefaultTimeZone(NSTimeZone::CreateFromName("Asia/Tokyo"));
    EXPECT_EQ(NSTimeZone::DefaultTimeZone()->Name(), "Asia/Tokyo");
    NSTimeZone::DefaultTimeZone(before);
    EXPECT_EQ(NSTimeZone::DefaultTimeZone()->Name(), before->Name());
}

TEST(NSTimeZone, ASetAbbreviationDictionaryIsUsedUntilNilRestoresTheDefault) {
    auto standard = NSTimeZone::AbbreviationDictionary();
    ASSERT_NE(standard, nullptr);
    objc::Owned key = objc::toNSString("XYZ"), name = objc::toNSString("Asia/Tokyo");
    objc::Id mapping =
        objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", name.get(), key.get());
    NSTimeZone::AbbreviationDictionary(New<Cocoa::NSDictionary>(mapping, false));
    EXPECT_EQ(NSTimeZone::AbbreviationDictionary()->Count(), 1);
    EXPECT_EQ(NSTimeZone::CreateFromAbbreviation("XYZ")->Name(), "Asia/Tokyo");
    EXPECT_EQ(NSTimeZone::CreateFromAbbreviation("CET"), nullptr);
    NSTimeZone::AbbreviationDictionary(nullptr);
    EXPECT_EQ(NSTimeZone::AbbreviationDictionary()->Count(), standard->Count());
    EXPECT_EQ(NSTimeZone::CreateFromAbbreviation("XYZ"), nullptr);
}

TEST(NSTimeZone, LocalizedNamesInEveryStyle) {
    auto paris = NSTimeZone::CreateFromName("Europe/Paris");
    auto english = New<Cocoa::NSLocale>(String("en_US"));
    EXPECT_EQ(paris->LocalizedName(NSTimeZone::NSTimeZoneNameStyleStandard, english), "Central European Standard Time");
    EXPECT_EQ(paris->LocalizedName(NSTimeZone::NSTimeZoneNameStyleGeneric, english), "Central European Time");
    EXPECT_FALSE(paris->LocalizedName(NSTimeZone::NSTimeZoneNameStyleShortGeneric, english).IsEmpty());
}

TEST(NSTimeZone, OwnershipIsBalanced) {
    ownership::ExpectBalanced({{"NSTimeZone",
                                [] {
                                    objc::Owned name = objc::toNSString("Europe/Paris");
                                    return objc::send<objc::Id>(ownership::made("NSTimeZone", "alloc"),
                                                                "initWithName:", name.get());
                                },
                                ownership::wrapAs<NSTimeZone>()}});
    std::vector<std::pair<const char*, framework::Ref<Cocoa::NSObject>>> made = {
        {"constructor", New<NSTimeZone>(String("America/New_York"))}};
    ownership::ExpectEachHoldsOne(made);
    auto zone = NSTimeZone::CreateFromName("UTC");
    EXPECT_EQ(Cocoa::NSObjectFromID(zone->id(), false, false)->ClassName(), "Cocoa.NSTimeZone");
}

}  // namespace
