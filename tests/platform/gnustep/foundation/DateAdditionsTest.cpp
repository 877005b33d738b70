#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/gnustep/foundation/ZoneFile.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/ProcessZone.h"
#include "tests/harness/SystemZoneData.h"
#include "tests/harness/TestFiles.h"

namespace {

constexpr double kJanuary2025 = 1736899200, kJuly2050 = 2541456000;  // the 15th, 00:00 GMT

// What a zone answers in January 2025 and in July 2050 (after the transitions its file lists), and whether it
// changes at all.
struct Offsets {
    long january, july;
    bool changes;
};
constexpr Offsets kParis{3600, 7200, true}, kNewYork{-18000, -14400, true}, kUTC{0, 0, false};

objc::Id zoneClass() { return objc::as_id(objc::lookUpClass("NSTimeZone")); }
objc::Id string(const char* text) {
    return objc::send<objc::Id>(objc::lookUpClass("NSString"), "stringWithUTF8String:", text);
}
std::string text(objc::Id string) { return string ? objc::send<const char*>(string, "UTF8String") : "nil"; }

// The kinds of zone GNUstep makes, each with what it answers when the process's own zone answers `own`.
struct Kind {
    const char* name;
    std::function<objc::Id()> make;
    std::function<Offsets(Offsets own)> expected;
};

Offsets same(Offsets own) { return own; }
std::function<Offsets(Offsets)> always(Offsets offsets) {
    return [offsets](Offsets) { return offsets; };
}

const Kind kKinds[] = {
    {"the system zone", [] { return objc::send<objc::Id>(zoneClass(), "systemTimeZone"); }, same},
    {"the default zone", [] { return objc::send<objc::Id>(zoneClass(), "defaultTimeZone"); }, same},
    {"the local zone", [] { return objc::send<objc::Id>(zoneClass(), "localTimeZone"); }, same},
    {"a named zone", [] { return objc::send<objc::Id>(zoneClass(), "timeZoneWithName:", string("Europe/Paris")); },
     always(kParis)},
    {"a fixed offset",
     [] { return objc::send<objc::Id>(zoneClass(), "timeZoneForSecondsFromGMT:", objc::NSInteger{-9000}); },
     always({-9000, -9000, false})},
    {"a zone from data",
     [] {
         objc::Id data = objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithContentsOfFile:",
                                              string("/usr/share/zoneinfo/America/New_York"));
         return objc::send<objc::Id>(zoneClass(), "timeZoneWithName:data:", string("Corvane/Test"), data);
     },
     always(kNewYork)},
    {"a zone from an abbreviation",
     [] { return objc::send<objc::Id>(zoneClass(), "timeZoneWithAbbreviation:", string("EST")); }, always(kNewYork)},
    {"a fixed offset from an abbreviation",
     [] { return objc::send<objc::Id>(zoneClass(), "timeZoneWithAbbreviation:", string("UTC")); }, always(kUTC)},
};

constexpr const char* kShownForm = "%Y-%m-%d %H:%M";

// The date as the older "%"-form shows it at the offset.
std::string localText(double at, long offset) {
    const time_t local = static_cast<time_t>(at) + offset;
    struct tm parts {};
    gmtime_r(&local, &parts);
    char shown[32];
    std::strftime(shown, sizeof shown, kShownForm, &parts);
    return shown;
}

objc::Id olderFormatter() {
    objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass("NSDateFormatter"), "alloc");
    objc::Id formatter = objc::send<objc::Id>(allocated, "initWithDateFormat:allowNaturalLanguage:",
                                              string(kShownForm), objc::BOOL{0});
    return objc::send<objc::Id>(formatter, "autorelease");
}

// Asks each zone method of each kind of zone, a date's description in each, and a formatter of the older form
// in its own zone; answers how many answers were wrong, each told on standard error.
int wrongAnswers(Offsets own) {
    objc::AutoreleasePool pool;
    int wrong = 0;
    auto expect = [&](bool right, const char* kind, double at, const char* question, const std::string& answer) {
        if (!right) ++wrong, std::fprintf(stderr, "%s at %.0f: %s answers %s\n", kind, at, question, answer.c_str());
    };
    for (const Kind& kind : kKinds) {
        objc::Id zone = kind.make();
        if (!zone) {
            expect(false, kind.name, 0, "making it", "nil");
            continue;
        }
        const Offsets offsets = kind.expected(own);
        for (double at : {kJanuary2025, kJuly2050}) {
            objc::Id date = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:", at);
            const long offset = at == kJuly2050 ? offsets.july : offsets.january;
            const bool summer = offset != offsets.january;
            const auto seconds = objc::send<objc::NSInteger>(zone, "secondsFromGMTForDate:", date);
            expect(seconds == offset, kind.name, at, "secondsFromGMTForDate:", std::to_string(seconds));
            const bool dst = objc::send<objc::BOOL>(zone, "isDaylightSavingTimeForDate:", date) & 1;
            expect(dst == summer, kind.name, at, "isDaylightSavingTimeForDate:", std::to_string(dst));
            const double saved = objc::send<double>(zone, "daylightSavingTimeOffsetForDate:", date);
            expect(saved == (summer ? 3600 : 0), kind.name, at, "daylightSavingTimeOffsetForDate:",
                   std::to_string(saved));
            const std::string abbreviation = text(objc::send<objc::Id>(zone, "abbreviationForDate:", date));
            expect(abbreviation != "nil" && !abbreviation.empty(), kind.name, at, "abbreviationForDate:", abbreviation);
            objc::Id next = objc::send<objc::Id>(zone, "nextDaylightSavingTimeTransitionAfterDate:", date);
            const double nextAt = next ? objc::send<double>(next, "timeIntervalSince1970") : 0;
            expect(offsets.changes ? nextAt > at : !next, kind.name, at, "nextDaylightSavingTimeTransitionAfterDate:",
                   next ? std::to_string(nextAt) : "nil");
            objc::Id locale = objc::send<objc::Id>(objc::lookUpClass("NSLocale"), "localeWithLocaleIdentifier:",
                                                   string("en_US"));
            for (objc::NSInteger style = 0; style < 6; ++style)  // any answer, the process going on
                objc::send<objc::Id>(zone, "localizedName:locale:", style, locale);
            const std::string shown = text(objc::send<objc::Id>(date, "descriptionWithCalendarFormat:timeZone:locale:",
                                                                string(kShownForm), zone, objc::Id{nullptr}));
            expect(shown == localText(at, offset), kind.name, at, "a date's description in it", shown);
        }
    }
    objc::Id abbreviations = objc::send<objc::Id>(zoneClass(), "abbreviationDictionary");
    expect(abbreviations && objc::send<objc::NSUInteger>(abbreviations, "count") > 0, "the class", 0,
           "abbreviationDictionary", abbreviations ? "none" : "nil");
    for (double at : {kJanuary2025, kJuly2050}) {
        objc::Id date = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:", at);
        const std::string shown = text(objc::send<objc::Id>(olderFormatter(), "stringFromDate:", date));
        expect(shown == localText(at, at == kJuly2050 ? own.july : own.january), "a formatter in its own zone", at,
               "stringFromDate:", shown);
    }
    return wrong;
}

}  // namespace

// Each zone method answers for every kind of zone GNUstep makes, in a process started under each kind of
// process zone: fixed offsets ("UTC", "GMT" and "GMT+0130" are not read from files), a file zone without
// summer time and one with it.
TEST(ZoneMethods, AnswerForEveryKindOfZoneUnderEveryProcessZone) {
    const struct {
        const char* processZone;
        Offsets own;
    } cases[] = {
        {"UTC", kUTC}, {"GMT", kUTC}, {"GMT+0130", {5400, 5400, false}}, {"Etc/UTC", kUTC}, {"Europe/Paris", kParis},
    };
    for (const auto& [processZone, own] : cases) {
        testing_support::ProcessZone zone(processZone);
        EXPECT_EXIT(std::_Exit(wrongAnswers(own) == 0 ? 0 : 1), testing::ExitedWithCode(0), "") << processZone;
    }
}

namespace {

objc::Id dataOf(const std::string& bytes) {
    return objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytes.data(), bytes.size());
}

objc::Id madeZone(objc::Id allocated) { return allocated ? objc::send<objc::Id>(allocated, "autorelease") : nullptr; }

// The roads that make a zone of a name and, where they take them, bytes (nil: the zone folder's file).
const struct {
    const char* road;
    std::function<objc::Id(objc::Id name, objc::Id data)> make;
} kZoneMakers[] = {
    {"timeZoneWithName:data:",
     [](objc::Id name, objc::Id data) {
         return objc::send<objc::Id>(zoneClass(), "timeZoneWithName:data:", name, data);
     }},
    {"initWithName:data:",
     [](objc::Id name, objc::Id data) {
         return madeZone(
             objc::send<objc::Id>(objc::send<objc::Id>(zoneClass(), "alloc"), "initWithName:data:", name, data));
     }},
};

double secondsSince1970(objc::Id date) { return objc::send<double>(date, "timeIntervalSince1970"); }

}  // namespace

// Bytes whose first header counts transitions the data does not hold: GNUstep's own reader takes them (and
// crashes on them, then or later); the zone reader refuses them, and no zone is made of them.
TEST(ZoneData, BytesTheZoneReaderRefusesMakeNoZone) {
    objc::AutoreleasePool pool;
    for (const auto& [road, make] : kZoneMakers) {
        for (uint32_t count : {0u, 185u, 256u, 4294967295u}) {
            const std::string bytes = system_zones::EditedZoneFile("Europe/Paris").FirstTransitionCount(count).Bytes();
            const std::string name = "Corvane/Counted" + std::to_string(count);
            EXPECT_EQ(make(string(name.c_str()), dataOf(bytes)), nullptr)
                << road << " with " << count << " transitions";
        }
        objc::Id paris = make(string("Corvane/Paris"), dataOf(system_zones::FileBytes("Europe/Paris")));
        ASSERT_NE(paris, nullptr) << road;
        objc::Id july = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:", kJuly2050);
        EXPECT_EQ(text(objc::send<objc::Id>(paris, "abbreviationForDate:", july)), "CEST") << road;
    }
}

// A file's transition at or near the end of time: the next transition after any date is one within the
// zone's bounds, or none.
TEST(ZoneData, TransitionsAtTheEndOfTimeAnswerWithinBounds) {
    objc::AutoreleasePool pool;
    const double dates[] = {-1e300, 0, kJanuary2025, 64092211200, 1e15, 9.3e18, 1e300};
    for (int64_t last : {INT64_MAX, int64_t{0x7ffffffffffff000}}) {
        const std::string bytes = system_zones::EditedZoneFile("Europe/Paris").TransitionFromLast(0, last).Bytes();
        const std::string name = "Corvane/Last" + std::to_string(last);
        objc::Id zone =
            objc::send<objc::Id>(zoneClass(), "timeZoneWithName:data:", string(name.c_str()), dataOf(bytes));
        ASSERT_NE(zone, nullptr) << last;
        for (double at : dates) {
            objc::Id date = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:", at);
            objc::Id next = objc::send<objc::Id>(zone, "nextDaylightSavingTimeTransitionAfterDate:", date);
            if (!next) continue;
            EXPECT_GT(secondsSince1970(next), at) << last << " after " << at;
            EXPECT_LE(secondsSince1970(next), static_cast<double>(gnustep::kFarthestInstant))
                << last << " after " << at;
        }
    }
}

namespace {

const std::string kPlanted = "/elsewhere/planted-zone";

void plantZone() { testfiles::write(testfiles::home() + kPlanted, system_zones::FileBytes("Asia/Tokyo")); }

// Each road that takes a zone name, for the name.
std::vector<std::pair<std::string, objc::Id>> zonesNamed(const std::string& name) {
    objc::Id native = string(name.c_str());
    std::vector<std::pair<std::string, objc::Id>> made = {
        {"timeZoneWithName:", objc::send<objc::Id>(zoneClass(), "timeZoneWithName:", native)},
        {"initWithName:",
         madeZone(objc::send<objc::Id>(objc::send<objc::Id>(zoneClass(), "alloc"), "initWithName:", native))},
    };
    for (const auto& [road, make] : kZoneMakers)
        made.emplace_back(road + std::string(" without data"), make(native, nullptr));
    objc::Id abbreviations =
        objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", native, string("PLT"));
    objc::send(zoneClass(), "setAbbreviationDictionary:", abbreviations);
    made.emplace_back("timeZoneWithAbbreviation:",
                      objc::send<objc::Id>(zoneClass(), "timeZoneWithAbbreviation:", string("PLT")));
    objc::send(zoneClass(), "setAbbreviationDictionary:", objc::Id{nullptr});
    return made;
}

}  // namespace

// A zone name is a name inside the zone folder: one that leads out of it, to a zone file planted elsewhere,
// names no zone on any road, while names with folders, signs and none keep naming theirs.
TEST(ZoneNames, ANameLeadingOutOfTheZoneFolderNamesNoZone) {
    objc::AutoreleasePool pool;
    plantZone();
    for (const std::string& name : system_zones::NamesLeadingTo(testfiles::home() + kPlanted))
        for (const auto& [road, zone] : zonesNamed(name)) EXPECT_EQ(zone, nullptr) << road << " " << name;
    for (const char* name : {"America/Argentina/Buenos_Aires", "Etc/GMT+5", "UTC", "Europe/Paris"})
        for (const auto& [road, zone] : zonesNamed(name)) EXPECT_NE(zone, nullptr) << road << " " << name;
}

// The process's own zone, named by GNUSTEP_TZ, is read through the same road.
TEST(ZoneNames, AProcessZoneLeadingOutOfTheZoneFolderIsNotRead) {
    plantZone();
    const std::vector<std::string> names = system_zones::NamesLeadingTo(testfiles::home() + kPlanted);
    for (const std::string& name : {names[0], names[1]}) {
        testing_support::ProcessZone zone(name.c_str());
        auto defaultName = [] {
            return text(objc::send<objc::Id>(objc::send<objc::Id>(zoneClass(), "defaultTimeZone"), "name"));
        };
        EXPECT_EXIT(std::_Exit(defaultName() == name ? 1 : 0), testing::ExitedWithCode(0), "") << name;
    }
}
