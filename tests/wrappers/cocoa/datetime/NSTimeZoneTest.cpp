/*
 * Tests the time zone wrapper against hand-worked instants, against the C library reading the
 * system's zone files, and against the date formatter. The broadest test first asks the C library
 * where clocks change, then puts the same questions to the wrapper and compares offset, daylight
 * flag and abbreviation. Further tests cover absent dates, unknown names and the class-wide
 * settings. The default zone and the abbreviation dictionary are shared by the process, so tests
 * that change them also put them back. A null reference and a wrapper holding nothing are separate
 * results, and both occur here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "tests/harness/SystemZoneData.h"
#include "tests/harness/TestFiles.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/datetime/NSDateFormatter.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/datetime/NSTimeZone.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSDate;
using Cocoa::NSTimeZone;
using framework::New;
using framework::String;

namespace {

constexpr double kJuly2025 = 1751328000;  // 2025-07-01 00:00:00 GMT
// An instant in the northern summer of 2050. It lies above 2147483647, the last second that a
// signed 32-bit time can hold, which falls in January 2038.
constexpr double kJuly2050 = 2539296000;

// tm counts years from 1900 and months from 0, hence the two subtractions. timegm reads the fields
// as UTC whatever zone the process has, and days before 1970 come out negative: gmt(1900, 1, 1) is
// -2208988800.
int64_t gmt(int year, int month, int day) {
    struct tm date {};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    return timegm(&date);
}

// -1 stands for a null reference, so that an absent change can be compared as a number.
double secondsOf(const framework::Ref<NSDate>& date) { return date ? date->TimeIntervalSince1970() : -1; }

TEST(NSTimeZone, AnswersAZoneForADate) {
    auto paris = NSTimeZone::CreateFromName("Europe/Paris");
    ASSERT_NE(paris, nullptr);
    auto july = NSDate::DateSince1970(kJuly2025);
    EXPECT_EQ(paris->Name(), "Europe/Paris");
    // Paris is one hour ahead of GMT, plus one hour of summer time: 3600 + 3600 = 7200.
    // DSTOffsetForDate below answers the second part alone.
    EXPECT_EQ(paris->SecondsFromGMTForDate(july), 7200);
    EXPECT_EQ(paris->AbbreviationForDate(july), "CEST");
    EXPECT_TRUE(paris->IsDSTForDate(july));
    EXPECT_EQ(paris->DSTOffsetForDate(july), 3600);
    // Summer time ends on 2025-10-26 at 01:00 GMT, which is this second.
    EXPECT_EQ(paris->NextDSTTransition(july)->TimeIntervalSince1970(), 1761440400);
    EXPECT_FALSE(paris->Abbreviation().IsEmpty());
    // The forms without a date ask about the present, so the answer is 3600 or 7200 depending on
    // the season, and the test can only set a lower bound.
    EXPECT_GE(paris->SecondsFromGMT(), 3600);
    EXPECT_EQ(paris->IsDST(), paris->DSTOffset() != 0);
    // The result is compared with null by content, because this form can return a wrapper that
    // holds no date.
    EXPECT_NE(paris->NextDSTTransition()->Operator_Compare(nullptr), 0);
    EXPECT_FALSE(paris->Description().IsEmpty());
    EXPECT_TRUE(paris->IsEqual(New<NSTimeZone>(String("Europe/Paris"))));
    EXPECT_FALSE(paris->IsEqual(NSTimeZone::CreateFromName("UTC")));
}

// Zones of every kind: daylight saving in the north and in the south, none (Tokyo), abolished in 2019
// (São Paulo), saved in winter (Dublin), and changed in 2023 (Nuuk, where the formatter's own data is older).
// In each, from 1900 to 2200, before 2038 and after, January 1 and July 2 and both sides of the year's first
// two changes, against what the C library reads from the same zone files.
TEST(NSTimeZone, AnswersAsTheSystemZoneDataFrom1900To2200) {
    const char* zones[] = {"Europe/Berlin",     "America/New_York", "Australia/Sydney", "Asia/Tokyo",
                           "America/Sao_Paulo", "Europe/Dublin",    "America/Nuuk"};
    const int years[] = {1900, 1946, 1985, 2025, 2037, 2038, 2039, 2050, 2100, 2150, 2199};
    // 400 days is longer than a year, so a change that comes round yearly falls inside the search
    // from any starting point.
    constexpr int64_t kSearched = 400 * 86400;
    // The C library's first two changes of each year, found from January 1 and from the first change.
    std::vector<system_zones::Question> januaries, afterFirsts;
    // One question per zone, holding the first second of each year. The position of a year in this
    // list is used as its index in all the results that follow.
    for (const char* name : zones) {
        januaries.push_back({name, {}});
        for (int year : years) januaries.back().instants.push_back(gmt(year, 1, 1));
    }
    // The answers are optional values indexed by zone and then by year; an empty one means that no
    // change was found within the days searched.
    const auto firsts = system_zones::NextChanges(januaries, kSearched);
    for (std::size_t z = 0; z < januaries.size(); ++z) {
        afterFirsts.push_back({zones[z], {}});
        // Starting from the first change finds the second. Where there was no first, January is
        // asked again, so that this list keeps the same length and indices as the others.
        for (std::size_t i = 0; i < januaries[z].instants.size(); ++i)
            afterFirsts.back().instants.push_back(firsts[z][i].value_or(januaries[z].instants[i]));
    }
    const auto seconds = system_zones::NextChanges(afterFirsts, kSearched);

    std::vector<system_zones::Question> asked;
    for (std::size_t z = 0; z < januaries.size(); ++z) {
        // The wrapper is made once per zone and reused for all years. A null one ends the test
        // here, since the calls below would go through it.
        auto zone = NSTimeZone::CreateFromName(zones[z]);
        ASSERT_NE(zone, nullptr) << zones[z];
        asked.push_back({zones[z], {}});
        for (std::size_t i = 0; i < januaries[z].instants.size(); ++i) {
            const int64_t january = januaries[z].instants[i];
            // None of the listed years is a leap year, so 182 days after January 1 is July 2 in
            // all of them. The two dates fall in opposite seasons.
            asked.back().instants.insert(asked.back().instants.end(), {january, january + 182 * 86400});
            // The next change the zone names is the one the C library finds, or none in the days searched.
            for (const auto& [from, change] :
                 {std::pair{january, firsts[z][i]}, std::pair{afterFirsts[z].instants[i], seconds[z][i]}}) {
                // The wrapper gets the same starting instant as the C library did; a missing date
                // becomes -1.
                const double next = secondsOf(zone->NextDSTTransition(NSDate::DateSince1970(from)));
                if (change) {
                    EXPECT_EQ(next, *change) << zones[z] << " after " << from;
                    // The last second before the change and the change itself are added, so an
                    // error of one second at the switch would show.
                    asked.back().instants.insert(asked.back().instants.end(), {*change - 1, *change});
                } else {
                    // No change was found, as for Tokyo in 2025. The wrapper may then answer
                    // nothing or name a change that lies beyond the days searched.
                    EXPECT_TRUE(next < 0 || next > from + kSearched) << zones[z] << " after " << from << ": " << next;
                }
            }
        }
    }
    // The questions are collected first and put to the C library together; its answers keep the
    // order in which the instants were added.
    const auto theirs = system_zones::LocalTimes(asked);
    for (std::size_t z = 0; z < asked.size(); ++z) {
        auto zone = NSTimeZone::CreateFromName(zones[z]);
        for (std::size_t i = 0; i < asked[z].instants.size(); ++i) {
            const int64_t at = asked[z].instants[i];
            auto date = NSDate::DateSince1970(static_cast<double>(at));
            // The three answers are gathered in the harness's own type, so one comparison covers
            // offset, daylight flag and abbreviation.
            const system_zones::LocalTime ours{zone->SecondsFromGMTForDate(date), zone->IsDSTForDate(date),
                                               zone->AbbreviationForDate(date).ToUTF8()};
            EXPECT_EQ(ours, theirs[z][i]) << zones[z] << " at " << at;
            // The daylight offset must be nonzero exactly when the flag is set. The test is for
            // nonzero and not for positive because Dublin's is negative.
            EXPECT_EQ(zone->DSTOffsetForDate(date) != 0, ours.isDST) << zones[z] << " at " << at;
        }
    }
}

// The zone and the date formatter, which reads the same zone through ICU, answer summer time past 2038.
TEST(NSTimeZone, AgreesWithTheDateFormatterPast2038) {
    auto berlin = NSTimeZone::CreateFromName("Europe/Berlin");
    auto july2050 = NSDate::DateSince1970(kJuly2050);
    EXPECT_EQ(berlin->SecondsFromGMTForDate(july2050), 7200);
    EXPECT_EQ(berlin->AbbreviationForDate(july2050), "CEST");
    EXPECT_TRUE(berlin->IsDSTForDate(july2050));
    EXPECT_EQ(berlin->DSTOffsetForDate(july2050), 3600);
    for (const char* name : {"Europe/Berlin", "America/New_York", "Australia/Sydney"}) {
        auto zone = NSTimeZone::CreateFromName(name);
        auto formatter = New<Cocoa::NSDateFormatter>();
        // Constructor makes the formatter object, so it comes before the zone, locale and pattern
        // are set.
        formatter->Constructor();
        formatter->TimeZone(zone);
        formatter->Locale(New<Cocoa::NSLocale>(String("en_US_POSIX")));
        // This ICU pattern writes the offset as sign, hours, colon and minutes, and shows zero as
        // +00:00 and not as a letter. That gives six characters throughout.
        formatter->DateFormat("xxxxx");
        // January and July cover summer and winter in both hemispheres, so a zone that stopped
        // changing its clocks would fail in one of them.
        for (int64_t at : {gmt(2050, 1, 15), gmt(2050, 7, 15), gmt(2150, 1, 15), gmt(2150, 7, 15)}) {
            auto date = NSDate::DateSince1970(static_cast<double>(at));
            const std::string shown = formatter->StringValue(date).ToUTF8();  // "+02:00"
            // The length is asserted because the lines below cut the text at fixed places.
            ASSERT_EQ(shown.size(), 6u) << shown;
            // The sign applies to hours and minutes together: "-04:00" gives -1 * (4 * 3600 + 0 *
            // 60) = -14400.
            const int offset =
                (shown[0] == '-' ? -1 : 1) * (std::stoi(shown.substr(1, 2)) * 3600 + std::stoi(shown.substr(4)) * 60);
            EXPECT_EQ(zone->SecondsFromGMTForDate(date), offset) << name << " at " << at;
        }
    }
}

// Europe/Dublin's system data keep Irish Standard Time in summer and save daylight backwards in winter.
TEST(NSTimeZone, DublinSavesDaylightInWinter) {
    auto dublin = NSTimeZone::CreateFromName("Europe/Dublin");
    for (double at : {1735689600.0, 2524608000.0}) {  // January 2025 and 2050
        auto january = NSDate::DateSince1970(at);
        EXPECT_EQ(dublin->AbbreviationForDate(january), "GMT");
        EXPECT_TRUE(dublin->IsDSTForDate(january));
        // Standard time here is one hour ahead of GMT and January is at GMT, so the saving is 0 -
        // 3600 = -3600. Code that expects a positive offset whenever the flag is set would go
        // wrong on this zone.
        EXPECT_EQ(dublin->DSTOffsetForDate(january), -3600);
    }
    // In summer the zone is on its standard time, so nothing is added.
    EXPECT_EQ(dublin->DSTOffsetForDate(NSDate::DateSince1970(kJuly2050)), 0);
}

// The local zone hands its questions to the default zone; a zone of a fixed offset keeps it for ever.
TEST(NSTimeZone, TheLocalZoneAndFixedOffsetsAnswerPast2038) {
    // The default zone belongs to the whole process. It is kept here and set back once the local
    // zone has been asked.
    auto before = NSTimeZone::DefaultTimeZone();
    NSTimeZone::DefaultTimeZone(NSTimeZone::CreateFromName("America/New_York"));
    auto july2050 = NSDate::DateSince1970(kJuly2050);
    auto local = NSTimeZone::LocalTimeZone();
    // New York is five hours behind GMT, and summer time adds one: -18000 + 3600 = -14400.
    EXPECT_EQ(local->SecondsFromGMTForDate(july2050), -14400);
    EXPECT_EQ(local->AbbreviationForDate(july2050), "EDT");
    EXPECT_EQ(local->DSTOffsetForDate(july2050), 3600);
    // Summer time ends on the first Sunday of November, the 6th in 2050, at 02:00 local time. The
    // clock is still four hours behind GMT then, which makes it 06:00 GMT.
    EXPECT_EQ(secondsOf(local->NextDSTTransition(july2050)), gmt(2050, 11, 6) + 6 * 3600);
    NSTimeZone::DefaultTimeZone(before);

    // 5400 seconds is an hour and a half. The class method returns an object that the caller does
    // not own, so the flag is false.
    auto fixed = New<NSTimeZone>(
        objc::send<objc::Id>(objc::lookUpClass("NSTimeZone"), "timeZoneForSecondsFromGMT:", objc::NSInteger{5400}),
        false);
    EXPECT_EQ(fixed->SecondsFromGMTForDate(july2050), 5400);
    EXPECT_FALSE(fixed->IsDSTForDate(july2050));
    EXPECT_EQ(fixed->DSTOffsetForDate(july2050), 0);
    // With a date given, a zone without changes answers a null reference.
    EXPECT_EQ(fixed->NextDSTTransition(july2050), nullptr);
}

TEST(NSTimeZone, AnAbsentDateAnswersEmptyWithoutASend) {
    auto paris = NSTimeZone::CreateFromName("Europe/Paris");
    // A date can be absent in two ways, as a null reference or as a wrapper with nothing in it,
    // and both must give the same empty answers.
    for (const auto& absent : {framework::Ref<NSDate>(), New<NSDate>()}) {
        EXPECT_TRUE(paris->AbbreviationForDate(absent).IsEmpty());
        EXPECT_EQ(paris->DSTOffsetForDate(absent), 0);
        EXPECT_FALSE(paris->IsDSTForDate(absent));
    }
}

TEST(NSTimeZone, UnknownNamesAndZonesWithoutTransitions) {
    // The two ways of making a zone fail differently: the factory answers null, while the
    // constructor gives a wrapper without a zone, whose name is empty and whose offset is 0.
    EXPECT_EQ(NSTimeZone::CreateFromName("Nowhere/City"), nullptr);
    auto unknown = New<NSTimeZone>(String("Nowhere/City"));
    EXPECT_TRUE(unknown->Name().IsEmpty());
    EXPECT_EQ(unknown->SecondsFromGMT(), 0);
    auto utc = NSTimeZone::CreateFromName("UTC");
    // UTC has no changes. The form without a date still returns a wrapper, one that holds nothing,
    // whereas the form with a date returns null. Callers need a different check for each.
    auto next = utc->NextDSTTransition();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Operator_Compare(nullptr), 0);
    EXPECT_EQ(utc->NextDSTTransition(NSDate::Now()), nullptr);
}

// A zone file planted outside the zone folder is no zone, whatever name leads to it.
TEST(NSTimeZone, ANameLeadingOutOfTheZoneFolderNamesNoZone) {
    const std::string planted = testfiles::home() + "/elsewhere/planted-zone";
    // The planted file holds real Tokyo data, so if one of the names were followed to it a working
    // zone would result, and the test would notice.
    testfiles::write(planted, system_zones::FileBytes("Asia/Tokyo"));
    for (const std::string& name : system_zones::NamesLeadingTo(planted)) {
        EXPECT_EQ(NSTimeZone::CreateFromName(String(name)), nullptr) << name;
        // The constructor must refuse the name as the factory does, but it shows this through a
        // wrapper that holds nothing.
        auto made = New<NSTimeZone>(String(name));
        EXPECT_EQ(made->Operator_Compare(nullptr), 0) << name;
        EXPECT_EQ(made->SecondsFromGMT(), 0) << name;
    }
    // Ordinary names with two slashes or a plus sign must still be found, so a rule that simply
    // turned away unusual characters would fail here.
    for (const char* name : {"America/Argentina/Buenos_Aires", "Etc/GMT+5"}) {
        EXPECT_EQ(NSTimeZone::CreateFromName(name)->Name(), name);
        EXPECT_EQ(New<NSTimeZone>(String(name))->Name(), name);
    }
}

TEST(NSTimeZone, TheClassAnswersItsZonesAndData) {
    ASSERT_NE(NSTimeZone::LocalTimeZone(), nullptr);
    // Each call makes a new wrapper, so the references differ while the zones compare equal.
    auto first = NSTimeZone::SystemTimeZone(), second = NSTimeZone::SystemTimeZone();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Operator_Compare(second.get()), 0);
    // The reset gives no zone back; its result is a null reference.
    EXPECT_EQ(NSTimeZone::ResetSystemTimeZone(), nullptr);
    auto names = NSTimeZone::KnownTimeZoneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), String("Europe/Paris")), names.end());
    EXPECT_FALSE(NSTimeZone::DataVersion().IsEmpty());
    EXPECT_NE(NSTimeZone::CreateFromAbbreviation("CET"), nullptr);
}

TEST(NSTimeZone, TheDefaultZoneIsSetThroughEitherForm) {
    // The getter and the setter share one name and differ only in the argument. The old zone is
    // kept so that it can be set again at the end.
    auto before = NSTimeZone::DefaultTimeZone();
    NSTimeZone::DefaultTimeZone(NSTimeZone::CreateFromName("Asia/Tokyo"));
    EXPECT_EQ(NSTimeZone::DefaultTimeZone()->Name(), "Asia/Tokyo");
    NSTimeZone::DefaultTimeZone(before);
    // Names are compared because each read returns a new wrapper.
    EXPECT_EQ(NSTimeZone::DefaultTimeZone()->Name(), before->Name());
}

TEST(NSTimeZone, ASetAbbreviationDictionaryIsUsedUntilNilRestoresTheDefault) {
    // The standard dictionary is read before anything is replaced, and its count serves as the
    // measure for the restored one.
    auto standard = NSTimeZone::AbbreviationDictionary();
    ASSERT_NE(standard, nullptr);
    objc::Owned key = objc::toNSString("XYZ"), name = objc::toNSString("Asia/Tokyo");
    // The selector takes the value first and the key second, so the zone name comes before the
    // abbreviation.
    objc::Id mapping =
        objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", name.get(), key.get());
    // The setter replaces the whole dictionary and does not add to it: the count becomes 1, XYZ is
    // known and CET no longer is.
    NSTimeZone::AbbreviationDictionary(New<Cocoa::NSDictionary>(mapping, false));
    EXPECT_EQ(NSTimeZone::AbbreviationDictionary()->Count(), 1);
    EXPECT_EQ(NSTimeZone::CreateFromAbbreviation("XYZ")->Name(), "Asia/Tokyo");
    EXPECT_EQ(NSTimeZone::CreateFromAbbreviation("CET"), nullptr);
    // Null brings the standard entries back and drops XYZ. Without this step, later tests in the
    // process would look up abbreviations in the one-entry dictionary.
    NSTimeZone::AbbreviationDictionary(nullptr);
    EXPECT_EQ(NSTimeZone::AbbreviationDictionary()->Count(), standard->Count());
    EXPECT_EQ(NSTimeZone::CreateFromAbbreviation("XYZ"), nullptr);
}

TEST(NSTimeZone, LocalizedNamesInEveryStyle) {
    auto paris = NSTimeZone::CreateFromName("Europe/Paris");
    auto english = New<Cocoa::NSLocale>(String("en_US"));
    // The standard style names the winter form whatever the season, so this text does not depend
    // on the day the test runs.
    EXPECT_EQ(paris->LocalizedName(NSTimeZone::NSTimeZoneNameStyleStandard, english), "Central European Standard Time");
    EXPECT_EQ(paris->LocalizedName(NSTimeZone::NSTimeZoneNameStyleGeneric, english), "Central European Time");
    // The short form varies with the locale data, so only its presence is checked.
    EXPECT_FALSE(paris->LocalizedName(NSTimeZone::NSTimeZoneNameStyleShortGeneric, english).IsEmpty());
}

TEST(NSTimeZone, OwnershipIsBalanced) {
    ownership::ExpectBalanced({{"NSTimeZone",
                                [] {
                                    // The holder keeps the name alive until the initialiser has
                                    // used it, then releases it when the lambda returns.
                                    objc::Owned name = objc::toNSString("Europe/Paris");
                                    return objc::send<objc::Id>(ownership::made("NSTimeZone", "alloc"),
                                                                "initWithName:", name.get());
                                },
                                ownership::wrapAs<NSTimeZone>()}});
    std::vector<std::pair<const char*, framework::Ref<Cocoa::NSObject>>> made = {
        {"constructor", New<NSTimeZone>(String("America/New_York"))}};
    ownership::ExpectEachHoldsOne(made);
    auto zone = NSTimeZone::CreateFromName("UTC");
    // From the bare id of a zone the lookup must find this wrapper class, even though Cocoa may
    // hand out a private subclass for it.
    EXPECT_EQ(Cocoa::NSObjectFromID(zone->id(), false, false)->ClassName(), "Cocoa.NSTimeZone");
}

}  // namespace
