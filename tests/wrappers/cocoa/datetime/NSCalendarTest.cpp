/*
 * Checks the calendar and date-components wrappers against fixed instants whose answers can be
 * worked out by hand. Most calendar tests start from one helper that makes a gregorian calendar in
 * UTC, ask it about units, ranges or fields, and then turn the fields back into an instant.
 * Settings are read through a second wrapper on the same Cocoa object, which shows that they live
 * in that object. One test lowers the emulated system version for a moment and must put it back,
 * because that version is shared by the whole process.
 */
#include <gtest/gtest.h>

#include "platform/framework/System.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/datetime/NSCalendar.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/datetime/NSDateComponents.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/datetime/NSTimeZone.h"

using Cocoa::NSCalendar;
using Cocoa::NSDate;
using Cocoa::NSDateComponents;
using Cocoa::NSRange;
using Cocoa::NSTimeZone;
using framework::New;
using framework::String;

namespace {

// Each unit is a single bit, so several can be joined with | into one request, as the call to
// Components does with year, month, day and weekday.
constexpr uint32_t kYear = 4, kMonth = 8, kDay = 16, kHour = 32, kWeekday = 512;
constexpr double kTenthOfFebruary1970 = 3456000;  // 1970-02-10 00:00:00 GMT

// The zone is set explicitly because day and hour boundaries depend on it; without it the expected
// fields would change with the zone of the machine.
framework::Ref<NSCalendar> gregorianInUTC() {
    auto calendar = New<NSCalendar>(String("gregorian"));
    calendar->TimeZone(NSTimeZone::CreateFromName("UTC"));
    return calendar;
}

TEST(NSCalendar, AnswersTheRangesAndPositionsOfUnits) {
    auto calendar = gregorianInUTC();
    auto date = NSDate::DateSince1970(kTenthOfFebruary1970);
    // A range is a first value and a count. The shortest month has 28 days, so the minimum is {1,
    // 28}, while the maximum counts the longest, {1, 31}.
    EXPECT_EQ(calendar->MinimumRangeOfUnit(kDay), (NSRange{1, 28}));
    EXPECT_EQ(calendar->MaximumRangeOfUnit(kDay), (NSRange{1, 31}));
    // The date decides this one: February 1970 has 28 days. Hours, two lines below, start at 0 and
    // not at 1, hence {0, 24}.
    EXPECT_EQ(calendar->RangeOfUnit(kDay, kMonth, date), (NSRange{1, 28}));
    EXPECT_EQ(calendar->RangeOfUnit(kMonth, kYear, date), (NSRange{1, 12}));
    EXPECT_EQ(calendar->RangeOfUnit(kHour, kDay, date), (NSRange{0, 24}));
    // Positions count from 1: 31 days of January plus 10 of February make day 41 of the year.
    EXPECT_EQ(calendar->OrdinalityOfUnit(kDay, kYear, date), 41u);
    EXPECT_EQ(calendar->OrdinalityOfUnit(kDay, kMonth, date), 10u);
    EXPECT_EQ(calendar->OrdinalityOfUnit(kMonth, kYear, date), 2u);
    // 7200 seconds past midnight is 02:00, which lies in the third hour of the day.
    EXPECT_EQ(calendar->OrdinalityOfUnit(kHour, kDay, NSDate::DateSince1970(kTenthOfFebruary1970 + 7200)), 3u);
    // A pair without a meaning answers "not found".
    EXPECT_EQ(calendar->RangeOfUnit(kYear, kDay, date), (NSRange{2147483647, 2147483647}));
    EXPECT_EQ(calendar->OrdinalityOfUnit(kYear, kDay, date), 2147483647u);
}

TEST(NSCalendar, SplitsDatesIntoFieldsAndBack) {
    auto calendar = gregorianInUTC();
    // Only the units in the mask are filled in. Hour is left out, so it reads 2147483647 below,
    // and a caller must not take that number for a real hour.
    auto fields = calendar->Components(kYear | kMonth | kDay | kWeekday, NSDate::DateSince1970(kTenthOfFebruary1970));
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->Year(), 1970);
    EXPECT_EQ(fields->Month(), 2);
    EXPECT_EQ(fields->Day(), 10);
    // Weekdays count from Sunday as 1. 1970-01-01 was a Thursday and this date is 40 days later,
    // which is five weeks and five days, so a Tuesday, 3.
    EXPECT_EQ(fields->Weekday(), 3);
    EXPECT_EQ(fields->Hour(), 2147483647);  // not asked for
    // The fields hold no hour, yet the result is midnight: the unset field does not enter the sum
    // as 2147483647.
    EXPECT_EQ(calendar->DateFromComponents(fields)->TimeIntervalSince1970(), kTenthOfFebruary1970);

    // With two dates the answer is the distance between them in the units asked for: 3456000 /
    // 86400 = 40 days.
    auto span = calendar->Components(kDay, NSDate::DateSince1970(0), NSDate::DateSince1970(kTenthOfFebruary1970));
    EXPECT_EQ(span->Day(), 40);
    // The same object is used again as an amount to add, now one day, so the epoch moves to 86400.
    span->Day(1);
    EXPECT_EQ(calendar->DateByAddingComponents(span, NSDate::DateSince1970(0), 0)->TimeIntervalSince1970(), 86400);
    EXPECT_EQ(calendar->DateFromComponents(nullptr), nullptr);
    // A components wrapper made without arguments gives no date, just as a null reference does on
    // the line before.
    EXPECT_EQ(calendar->DateFromComponents(New<NSDateComponents>()), nullptr);
}

TEST(NSCalendar, IdentifiersAndSettings) {
    EXPECT_EQ(NSCalendar::CurrentCalendar()->Identifier(), "gregorian");
    ASSERT_NE(NSCalendar::AutoupdatingCurrentCalendar(), nullptr);
    EXPECT_EQ(New<NSCalendar>(Cocoa::NSLocale::NSGregorianCalendar())->Identifier(), "gregorian");
    EXPECT_EQ(New<NSCalendar>(String("buddhist"))->Identifier(), "buddhist");
    // An unknown identifier still yields a wrapper, but one that compares equal to null. Its
    // getters then answer an empty text and 0, so callers have to test the wrapper's content and
    // not the reference.
    auto nonsense = New<NSCalendar>(String("nonsense"));
    EXPECT_EQ(nonsense->Operator_Compare(nullptr), 0);
    EXPECT_TRUE(nonsense->Identifier().IsEmpty());
    EXPECT_EQ(nonsense->FirstWeekday(), 0u);

    auto calendar = gregorianInUTC();
    calendar->FirstWeekday(2);
    calendar->MinimumDaysInFirstWeek(4);
    // This wraps the id that the first calendar already holds. Reading 2 and 4 through it shows
    // that the setters changed the Cocoa object itself.
    auto same = New<NSCalendar>(calendar->id(), false);
    EXPECT_EQ(same->FirstWeekday(), 2u);
    EXPECT_EQ(same->MinimumDaysInFirstWeek(), 4u);
    calendar->Locale(New<Cocoa::NSLocale>(String("fr_FR")));
    // GNUstep keeps the calendar type in the locale's identifier ("fr_FR@calendar=gregorian").
    EXPECT_EQ(calendar->Locale()->LocaleIdentifier().Left(5), "fr_FR");
    EXPECT_EQ(calendar->Locale()->Operator_Compare(calendar->Locale().get()), 0);
    calendar->TimeZone(NSTimeZone::CreateFromName("Europe/Paris"));
    EXPECT_EQ(calendar->TimeZone()->Name(), "Europe/Paris");
}

TEST(NSDateComponents, FieldsReadBackAndGuardsHold) {
    // The flag is true here because the object was made for this wrapper to own; where a test
    // wraps an id held elsewhere, it passes false.
    auto fields = New<NSDateComponents>(ownership::made("NSDateComponents"), true);
    fields->Year(2020);
    fields->Month(-3);
    fields->Era(1);
    fields->Hour(5);
    fields->Minute(6);
    fields->Second(7);
    fields->Week(8);
    // The week must be read before WeekOfYear is set, since the later call replaces the 8 with 9.
    EXPECT_EQ(fields->Week(), 8);
    fields->WeekOfYear(9);  // GNUstep keeps the week and the week of the year in one field
    fields->WeekdayOrdinal(2);
    fields->isLeapMonth(true);
    EXPECT_EQ(fields->Year(), 2020);
    EXPECT_EQ(fields->Month(), -3);
    EXPECT_EQ(fields->Era(), 1);
    // One sum checks three fields: 5 * 100 + 6 * 10 + 7 = 567. The digits differ, so two swapped
    // fields would change the result.
    EXPECT_EQ(fields->Hour() * 100 + fields->Minute() * 10 + fields->Second(), 567);
    EXPECT_EQ(fields->WeekOfYear(), 9);
    EXPECT_EQ(fields->WeekdayOrdinal(), 2);
    EXPECT_TRUE(fields->isLeapMonth());
    // The number that marks an unset field can also be stored, and it reads back unchanged.
    fields->Year(2147483647);
    EXPECT_EQ(fields->Year(), 2147483647);

    fields->Calendar(New<NSCalendar>(String("gregorian")));
    EXPECT_EQ(fields->Calendar()->Identifier(), "gregorian");
    // Under 10.6.8 the guarded getters answer null and 0, although a calendar and the week 9 are
    // stored. The answers are kept in locals and judged only after the version is back at 10.10.0.
    framework::System::SetEmulatedVersionForTesting(10, 6, 8);
    bool calendarHidden = fields->Calendar() == nullptr;
    int32_t weekOfYear = fields->WeekOfYear();
    fields->Calendar(nullptr);  // the setter has no guard
    framework::System::SetEmulatedVersionForTesting(10, 10, 0);
    EXPECT_TRUE(calendarHidden);
    EXPECT_EQ(weekOfYear, 0);
    // The calendar read back as gregorian before, so null here shows that the setter took effect
    // even under the older version.
    EXPECT_EQ(fields->Calendar(), nullptr);
}

TEST(NSCalendar, OwnershipIsBalanced) {
    // Each maker must hand over an object that the caller owns. currentCalendar returns one that
    // it does not, so the lambda retains it first.
    ownership::ExpectBalanced(
        {{"NSCalendar", [] { return objc::send<objc::Id>(ownership::made("NSCalendar", "currentCalendar"), "retain"); },
          ownership::wrapAs<NSCalendar>()},
         {"NSDateComponents", [] { return ownership::made("NSDateComponents"); },
          ownership::wrapAs<NSDateComponents>()}});
    std::vector<std::pair<const char*, framework::Ref<Cocoa::NSObject>>> made = {
        {"constructor", New<NSCalendar>(String("gregorian"))}};
    ownership::ExpectEachHoldsOne(made);
}

}  // namespace
