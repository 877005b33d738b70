/*
 * Formats dates to text and parses them back through the date formatter wrapper, in the Unicode
 * pattern style and in the older percent style. A helper builds a formatter with a fixed zone,
 * locale and pattern, so the expected texts do not depend on the machine. The tests then change
 * names, default dates or styles on that formatter and check that later calls honour them. Input
 * that cannot be read must come back as null or as empty text. One case runs in a child process
 * because it depends on the zone of the process.
 */
#include <gtest/gtest.h>

#include "tests/harness/ProcessZone.h"
#include "tests/harness/UnitsText.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/datetime/NSCalendar.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/datetime/NSDateFormatter.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/datetime/NSTimeZone.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSArray;
using Cocoa::NSDate;
using Cocoa::NSDateFormatter;
using framework::New;
using framework::String;

namespace {

// New without arguments gives a wrapper with no formatter in it; Constructor makes the Cocoa
// object, so it has to run before the setters.
framework::Ref<NSDateFormatter> inUTC(const String& format) {
    auto formatter = New<NSDateFormatter>();
    formatter->Constructor();
    formatter->TimeZone(Cocoa::NSTimeZone::CreateFromName("UTC"));
    formatter->Locale(New<Cocoa::NSLocale>(String("en_US")));
    formatter->DateFormat(format);
    return formatter;
}

TEST(NSDateFormatter, FormatsAndParsesByAPattern) {
    auto formatter = inUTC("yyyy-MM-dd");
    EXPECT_EQ(formatter->StringValue(NSDate::DateSince1970(0)), "1970-01-01");
    // 2020-02-03 is day 18295 after the epoch, and 18295 * 86400 = 1580688000. The pattern has no
    // time, so the result is midnight in the formatter's zone, UTC.
    EXPECT_EQ(formatter->DateValue("2020-02-03")->TimeIntervalSince1970(), 1580688000);
    // Unreadable and empty texts give a null reference, so a caller must test the result before
    // using it.
    EXPECT_EQ(formatter->DateValue("junk"), nullptr);
    EXPECT_EQ(formatter->DateValue(""), nullptr);
    // A null date and a wrapper holding no date both format to empty text.
    EXPECT_TRUE(formatter->StringValue(nullptr).IsEmpty());
    EXPECT_TRUE(formatter->StringValue(New<NSDate>()).IsEmpty());
    EXPECT_EQ(formatter->DateFormat(), "yyyy-MM-dd");
    // The wrapper class is found from the Cocoa object alone, so a bare id of a formatter comes
    // back as this type.
    EXPECT_EQ(Cocoa::NSObjectFromID(formatter->id(), false, false)->ClassName(), "Cocoa.NSDateFormatter");
}

TEST(NSDateFormatter, TheOlderFormOfFormatsWorks) {
    // The second argument is the natural-language switch, which AllowsNaturalLanguage reads back.
    // The zone is set afterwards because this constructor takes none.
    auto formatter = New<NSDateFormatter>(String("%Y-%m-%d"), false);
    formatter->TimeZone(Cocoa::NSTimeZone::CreateFromName("UTC"));
    EXPECT_FALSE(formatter->AllowsNaturalLanguage());
    EXPECT_EQ(formatter->StringValue(NSDate::DateSince1970(0)), "1970-01-01");
    EXPECT_EQ(formatter->DateValue("2020-02-03")->TimeIntervalSince1970(), 1580688000);
}

// Under a process zone named "UTC" the default zone is a fixed offset, not one read from a file.
TEST(NSDateFormatter, TheOlderFormShowsDatesInAFixedOffsetProcessZone) {
    // The zone has to be in place before the child starts and the formatter is made, since no zone
    // is set on that formatter and it falls back to the default one.
    testing_support::ProcessZone zone("UTC");
    // The block runs in a child process, so a crash there is reported as a failure of this test
    // and does not end the whole run. Exit code 0 means the text matched; _Exit leaves at once,
    // without running static destructors.
    EXPECT_EXIT(
        {
            auto formatter = New<NSDateFormatter>(String("%Y-%m-%d"), false);
            std::_Exit(formatter->StringValue(NSDate::DateSince1970(1736899200)) == "2025-01-15" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(NSDateFormatter, NamesSetReadBackAndShow) {
    auto formatter = inUTC("EEEE");
    std::vector<String> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // The prefix makes the names differ from the built-in ones, so a match can only come from the
    // names set here.
    for (String& day : days) day = "Day " + day;
    formatter->WeekdaySymbols(New<NSArray>(days));
    EXPECT_EQ(formatter->WeekdaySymbols()->Operator_ConvertStrings(), days);
    // The list starts with Sunday, so Thursday is index 4.
    EXPECT_EQ(formatter->StringValue(NSDate::DateSince1970(0)), "Day Thu");  // 1970-01-01 was a Thursday

    // The pattern now holds the day-half mark alone. Second 0 is 00:00 and shows the morning name;
    // 13 * 3600 is 13:00 and shows the afternoon one.
    formatter->DateFormat("a");
    formatter->AMSymbol("vorm.");
    EXPECT_EQ(formatter->AMSymbol(), "vorm.");
    EXPECT_EQ(formatter->StringValue(NSDate::DateSince1970(0)), "vorm.");
    formatter->PMSymbol("nachm.");
    EXPECT_EQ(formatter->StringValue(NSDate::DateSince1970(13 * 3600)), "nachm.");
}

TEST(NSDateFormatter, SetNamesSurviveALaterChangeOfFormatZoneOrLocale) {
    auto formatter = inUTC("EEEE");
    std::vector<String> days = {"D1", "D2", "D3", "D4", "D5", "D6", "D7"};
    // The names are set first and the three other setters follow, so a setter that rebuilt the
    // formatter without carrying the names over would fail below.
    formatter->WeekdaySymbols(New<NSArray>(days));
    formatter->AMSymbol("vorm.");
    formatter->DateFormat("EEEE a");
    formatter->TimeZone(Cocoa::NSTimeZone::CreateFromName("Europe/Berlin"));
    formatter->Locale(New<Cocoa::NSLocale>(String("de_DE")));
    EXPECT_EQ(formatter->WeekdaySymbols()->Operator_ConvertStrings(), days);
    EXPECT_EQ(formatter->StringValue(NSDate::DateSince1970(0)), "D5 vorm.");  // 01:00 on a Thursday in Berlin
}

// A text holding a lone surrogate parses to no date and leaves nothing behind; a name holding one shows.
TEST(NSDateFormatter, ATextHoldingALoneSurrogateParsesToNoDateAndShowsAsAName) {
    using testing_support::TextOfUnits;
    const String olderFormat("%Y-%m-%d %H:%M:%S");
    // Both values of the natural-language switch are tried, and the switch is printed on failure
    // to tell the two rounds apart.
    for (bool naturalLanguage : {false, true}) {
        auto formatter = New<NSDateFormatter>(olderFormat, naturalLanguage);
        // The three texts cover a high surrogate at the end, a low one after an otherwise readable
        // date, and a high one standing alone.
        for (const char16_t* text : {u"ab\xD9A9", u"2020-02-03 10:00:00\xDC00", u"\xD800"})
            EXPECT_EQ(formatter->DateValue(TextOfUnits(text)), nullptr) << naturalLanguage;
        // The same formatter must still read a good text after three failures.
        EXPECT_NE(formatter->DateValue("2020-02-03 10:00:00"), nullptr) << naturalLanguage;
    }

    // The month follows the name in the pattern, which shows that the text after the replaced unit
    // stays whole.
    auto named = inUTC("a MMM");
    named->AMSymbol(TextOfUnits(u"x\xDC00"));
    EXPECT_EQ(named->StringValue(NSDate::DateSince1970(0)).Bytes(), "x\uFFFD Jan");  // U+FFFD shows the lone unit
}

TEST(NSDateFormatter, DefaultAndGregorianStartDatesReadBackAndTheDefaultFillsMissingFields) {
    auto formatter = inUTC("HH:mm");
    EXPECT_EQ(formatter->DefaultDate(), nullptr);
    // The pattern has no day, and without a default date the missing fields come from 1970-01-01:
    // 10 * 3600 + 30 * 60 = 37800.
    EXPECT_EQ(formatter->DateValue("10:30")->TimeIntervalSince1970(), 10 * 3600 + 30 * 60);
    formatter->DefaultDate(NSDate::DateSince1970(1580688000));  // 2020-02-03
    // The start date, 1582-10-15, lies long before the epoch, so this also checks a large negative
    // number of seconds.
    formatter->GregorianStartDate(NSDate::DateSince1970(-12219292800));
    EXPECT_EQ(formatter->DefaultDate()->TimeIntervalSince1970(), 1580688000);
    EXPECT_EQ(formatter->GregorianStartDate()->TimeIntervalSince1970(), -12219292800);
    // The default date now supplies the day: 1580688000 + 37800 = 1580725800.
    EXPECT_EQ(formatter->DateValue("10:30")->TimeIntervalSince1970(), 1580688000 + 10 * 3600 + 30 * 60);
    // The default fills in missing fields only; a text that does not parse still gives null and
    // not the default.
    EXPECT_EQ(formatter->DateValue("junk"), nullptr);
    // Null clears the default, and the getter then answers null again.
    formatter->DefaultDate(nullptr);
    EXPECT_EQ(formatter->DefaultDate(), nullptr);
}

TEST(NSDateFormatter, SettingsReadBack) {
    auto formatter = inUTC("yyyy");
    formatter->DateStyle(NSDateFormatter::NSDateFormatterLongStyle);
    formatter->TimeStyle(NSDateFormatter::NSDateFormatterShortStyle);
    EXPECT_EQ(formatter->DateStyle(), NSDateFormatter::NSDateFormatterLongStyle);
    EXPECT_EQ(formatter->TimeStyle(), NSDateFormatter::NSDateFormatterShortStyle);
    formatter->Lenient(true);
    EXPECT_TRUE(formatter->Lenient());
    formatter->FormatterBehavior(NSDateFormatter::NSDateFormatterBehavior10_4);
    EXPECT_EQ(formatter->FormatterBehavior(), NSDateFormatter::NSDateFormatterBehavior10_4);
    // Each call makes a new wrapper, so the two references differ while the locales they hold
    // compare equal. Code should compare the content and not the references.
    auto first = formatter->Locale(), second = formatter->Locale();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Operator_Compare(second.get()), 0);
    EXPECT_EQ(formatter->TimeZone()->Name(), formatter->TimeZone()->Name());
    EXPECT_NE(formatter->Calendar(), nullptr);
    formatter->TwoDigitStartDate(NSDate::DateSince1970(0));
    EXPECT_EQ(formatter->TwoDigitStartDate()->TimeIntervalSince1970(), 0);
    EXPECT_EQ(formatter->MonthSymbols()->Count(), 12);
    // The exact texts depend on the locale data of the platform, so only their presence is
    // checked.
    EXPECT_FALSE(NSDateFormatter::LocalizedDateFormat("yMd", New<Cocoa::NSLocale>(String("en_US"))).IsEmpty());
    EXPECT_FALSE(NSDateFormatter::LocalizedString(NSDate::DateSince1970(0), NSDateFormatter::NSDateFormatterShortStyle,
                                                  NSDateFormatter::NSDateFormatterNoStyle)
                     .IsEmpty());
}

TEST(NSDateFormatter, OwnershipIsBalanced) {
    ownership::ExpectBalanced(
        {{"NSDateFormatter", [] { return ownership::made("NSDateFormatter"); }, ownership::wrapAs<NSDateFormatter>()}});
    // Constructor must run before the wrapper joins the list, because the check expects a wrapper
    // that holds an object.
    auto plain = New<NSDateFormatter>();
    plain->Constructor();
    std::vector<std::pair<const char*, framework::Ref<Cocoa::NSObject>>> made = {
        {"init", std::move(plain)}, {"with a format", New<NSDateFormatter>(String("%Y"), true)}};
    ownership::ExpectEachHoldsOne(made);
}

}  // namespace
