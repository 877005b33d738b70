/*
 * Converts between framework dates, Cocoa dates and plain seconds, and checks that the instant
 * survives each way. A framework date carries an offset in hours and counts its total seconds on
 * its own local clock, while the Cocoa date is a bare instant, so most of the arithmetic here is
 * about that offset. Other tests cover dates made relative to now, comparison, and members hidden
 * under an older emulated system. Comparing two references tests whether they are the same
 * wrapper; Operator_Compare and IsEqual look at the dates inside.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/System.h"
#include "platform/framework/ObjCException.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSDate;
using framework::Date;
using framework::New;

namespace {

// The framework counts seconds from 1904 in the date's own offset: 1970-01-01 00:00:00 shown in any offset.
const double kEpochTotalSeconds = New<Date>(0.0)->TotalSeconds();

TEST(NSDate, AFrameworkDateBecomesItsInstantSince1970) {
    // The offset is in hours and the expected instant in seconds.
    struct Case {
        double offset, since1970;
    };
    for (const Case& c : {Case{0, 0}, Case{-5, 18000}, Case{2, -7200}}) {
        auto date = New<Date>(0.0, c.offset);
        // This sets the local clock to 1970-01-01 00:00 and leaves the offset alone. Midnight at
        // -5 is 05:00 GMT, so 18000; midnight at +2 is 22:00 GMT the day before, so -7200.
        date->SetTotalSeconds(kEpochTotalSeconds);
        EXPECT_EQ(New<NSDate>(date)->TimeIntervalSince1970(), c.since1970) << c.offset;
    }
    // A null framework date has no instant to convert, and the constructor throws instead of
    // making an empty wrapper.
    EXPECT_THROW(New<NSDate>(framework::Ref<Date>()), framework::NilObjectException);
}

TEST(NSDate, BackToADateKeepsTheInstantInTheOffsetOfANewDate) {
    // The half second checks that the fraction survives both conversions.
    auto first = New<Date>(1580688000.5, -5);
    auto back = New<NSDate>(first)->Operator_ConvertDate();
    EXPECT_EQ(back->SecondsFrom1970(), 1580688000.5);
    EXPECT_EQ(back->GMTOffset(), New<Date>()->GMTOffset());
    // The instant is equal but the local clocks differ by the offsets. If the new date is at GMT,
    // its total is (0 - -5) * 3600 = 18000 seconds larger than the first.
    EXPECT_EQ(back->TotalSeconds(), first->TotalSeconds() + (back->GMTOffset() - first->GMTOffset()) * 3600);

    framework::Variant value = NSDate::DateSince1970(0)->VariantValue();
    EXPECT_EQ(value.Type(), framework::Variant::TypeDate);
    EXPECT_EQ(value.DateValue()->SecondsFrom1970(), 0);
    EXPECT_EQ(New<NSDate>()->Operator_ConvertDate()->SecondsFrom1970(), 0);  // a wrapper of nothing reads 0

    // Operator_Convert fills a wrapper that held nothing until now.
    auto assigned = New<NSDate>();
    assigned->Operator_Convert(New<Date>(60.0));
    EXPECT_EQ(assigned->TimeIntervalSince1970(), 60);
}

TEST(NSDate, MadeFromSecondsAndTheFixedDates) {
    auto epoch = NSDate::DateSince1970(0);
    // The reference date is 2001-01-01 00:00 GMT, 978307200 seconds after the epoch; the last line
    // of this test measures the same distance backwards.
    EXPECT_EQ(NSDate::DateSinceReference(0)->TimeIntervalSince1970(), 978307200);
    EXPECT_EQ(New<NSDate>(30.0, epoch)->TimeIntervalSince1970(), 30);
    EXPECT_EQ(NSDate::DateSince(-30, epoch)->TimeIntervalSince1970(), -30);
    EXPECT_EQ(epoch->AddTimeInterval(1.25)->TimeIntervalSince1970(), 1.25);
    // A single number counts from the present moment, so the result moves with the clock. The
    // tolerance of 5 seconds allows for the time between the two readings.
    EXPECT_NEAR(New<NSDate>(100.0)->TimeInterval(), 100, 5);
    EXPECT_NEAR(NSDate::DateSinceNow(-100)->TimeInterval(), -100, 5);
    auto now = New<NSDate>();
    // Without this call the wrapper holds no date; with it, the date is the current moment.
    now->Constructor();
    EXPECT_NEAR(now->TimeInterval(NSDate::Now()), 0, 5);
    // 1e10 seconds is roughly 317 years, a loose bound that does not tie the test to the
    // platform's exact dates.
    EXPECT_LT(NSDate::DistantPast()->TimeIntervalSince1970(), -1e10);
    EXPECT_GT(NSDate::DistantFuture()->TimeIntervalSince1970(), 1e10);
    EXPECT_EQ(epoch->TimeIntervalSinceReference(), -978307200);
}

TEST(NSDate, BeforeTenSixTheGatedMembersAnswerNil) {
    framework::System::SetEmulatedVersionForTesting(10, 5, 8);
    auto epoch = NSDate::DateSince1970(0);
    // The results are reduced to flags while 10.5.8 is in force and checked after the version is
    // set back, so the later tests run under 10.10.0.
    bool added = epoch->AddTimeInterval(1) != nullptr, since = NSDate::DateSince(1, epoch) != nullptr;
    framework::System::SetEmulatedVersionForTesting(10, 10, 0);
    EXPECT_FALSE(added);
    EXPECT_FALSE(since);
}

TEST(NSDate, ComparesAndAnswersOneOfTheTwoWrappers) {
    auto early = NSDate::DateSince1970(0), late = NSDate::DateSince1970(10);
    EXPECT_EQ(early->Compare(late), -1);
    EXPECT_EQ(late->Compare(early), 1);
    EXPECT_TRUE(early->IsEqual(NSDate::DateSince1970(0)));
    EXPECT_FALSE(early->IsEqual(late));
    // Earlier and later hand back the receiver or the argument itself, not a new wrapper, so
    // comparing references is right here.
    EXPECT_EQ(early->Earlier(late), early);
    EXPECT_EQ(early->later(late), late);
    EXPECT_EQ(late->Earlier(early), early);
    // A second wrapper on the same date makes a tie, and the receiver's own wrapper wins it.
    auto same = New<NSDate>(early->id(), false);
    EXPECT_EQ(early->Earlier(same), early);
    EXPECT_EQ(late->TimeInterval(early), 10);
    // The platform raises for a nil date, and the wrapper passes it on.
    EXPECT_THROW(early->Compare(nullptr), objc::ObjCException);
    EXPECT_THROW(early->Earlier(nullptr), objc::ObjCException);
}

TEST(NSDate, DescribesItselfAndCallsNewWrappersOfOneDateEqual) {
    auto epoch = NSDate::DateSince1970(0);
    // The reference is empty but typed, which selects the form that takes a locale.
    EXPECT_FALSE(epoch->Description(framework::Ref<Cocoa::NSLocale>()).IsEmpty());
    // Only the length is checked: with no zone given the epoch may fall in 1969 or 1970, and both
    // have four digits.
    EXPECT_EQ(epoch->Description("%Y", nullptr, nullptr).Len(), 4u);
    auto first = NSDate::DistantFuture(), second = NSDate::DistantFuture();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Operator_Compare(second.get()), 0);
    EXPECT_EQ(Cocoa::NSObjectFromID(epoch->id(), false, false)->ClassName(), "Cocoa.NSDate");
}

TEST(NSDate, OwnershipIsBalanced) {
    ownership::ExpectBalanced({{"NSDate", [] { return ownership::made("NSDate"); }, ownership::wrapAs<NSDate>()}});
    // The list covers the ways of making a date, and the one filled by Constructor has to be
    // prepared before it can be listed.
    auto now = New<NSDate>();
    now->Constructor();
    std::vector<std::pair<const char*, framework::Ref<Cocoa::NSObject>>> made = {
        {"now", std::move(now)},
        {"from now", New<NSDate>(5.0)},
        {"since", New<NSDate>(5.0, NSDate::Now())},
        {"from a Date", New<NSDate>(New<Date>())}};
    ownership::ExpectEachHoldsOne(made);
}

}  // namespace
