#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gnustep/foundation/ZoneFile.h"
#include "tests/harness/SystemZoneData.h"

using gnustep::kFarthestInstant;
using gnustep::LocalTimeType;
using gnustep::PosixRule;
using gnustep::ZoneFile;

namespace {

constexpr int64_t k1800 = -5364662400, k1971 = 31536000, k2201 = 7289654400;
constexpr int64_t kDay = 86400;
constexpr const char* kZones = "/usr/share/zoneinfo/";

// What a zone or rule answers over a span: at every step, and a second before and at each transition it names.
struct Sweep {
    std::string zone;
    std::vector<int64_t> transitions;
    std::vector<int64_t> instants;
    std::vector<LocalTimeType> answers;
};

template <typename Zone>
Sweep sweep(const std::string& name, const Zone& zone, int64_t from, int64_t to, int64_t step) {
    Sweep swept{name, {}, {}, {}};
    for (auto next = zone.NextTransitionAfter(from); next && *next <= to; next = zone.NextTransitionAfter(*next))
        swept.transitions.push_back(*next);
    for (int64_t at = from; at <= to; at += step) swept.instants.push_back(at);
    for (int64_t at : swept.transitions) swept.instants.insert(swept.instants.end(), {at - 1, at});
    std::sort(swept.instants.begin(), swept.instants.end());
    swept.answers.reserve(swept.instants.size());
    for (int64_t at : swept.instants) swept.answers.push_back(zone.At(at));
    return swept;
}

bool same(const LocalTimeType& ours, const system_zones::LocalTime& theirs) {
    return ours.offset == theirs.offset && ours.isDST == theirs.isDST && ours.abbreviation == theirs.abbreviation;
}

// Each sweep agrees with the C library at every instant, and the C library's answer changes at each transition
// the sweep names and between no two instants without one.
void expectTheCLibraryAgrees(const std::vector<Sweep>& sweeps) {
    std::vector<system_zones::Question> questions;
    for (const Sweep& swept : sweeps) questions.push_back({swept.zone, swept.instants});
    const auto theirs = system_zones::LocalTimes(questions);
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        const Sweep& swept = sweeps[i];
        int faults = 0;
        for (std::size_t j = 0; j < swept.instants.size() && faults < 5; ++j) {
            const int64_t at = swept.instants[j];
            if (!same(swept.answers[j], theirs[i][j]))
                ++faults, ADD_FAILURE() << swept.zone << " at " << at << ": ours " << swept.answers[j].offset << ' '
                                        << swept.answers[j].isDST << ' ' << swept.answers[j].abbreviation
                                        << ", the C library's " << theirs[i][j];
            if (j == 0 || theirs[i][j] == theirs[i][j - 1]) continue;
            auto transition =
                std::upper_bound(swept.transitions.begin(), swept.transitions.end(), swept.instants[j - 1]);
            if (transition == swept.transitions.end() || *transition > at)
                ++faults, ADD_FAILURE() << swept.zone << ": the C library changes between " << swept.instants[j - 1]
                                        << " and " << at << " where ours names no transition";
        }
        for (int64_t transition : swept.transitions) {
            auto at =
                std::lower_bound(swept.instants.begin(), swept.instants.end(), transition) - swept.instants.begin();
            const auto before =
                std::lower_bound(swept.instants.begin(), swept.instants.end(), transition - 1) - swept.instants.begin();
            if (theirs[i][static_cast<std::size_t>(at)] == theirs[i][static_cast<std::size_t>(before)] && faults++ < 5)
                ADD_FAILURE() << swept.zone << ": ours names a transition at " << transition
                              << " where the C library changes nothing";
        }
    }
}

std::vector<std::string> zoneNames() {
    std::ifstream data(std::string(kZones) + "tzdata.zi");
    std::vector<std::string> names;
    for (std::string line; std::getline(data, line);) {
        std::istringstream words(line);
        std::string kind, name;
        if (words >> kind >> name && kind == "Z") names.push_back(name);
    }
    return names;
}

// Every form of the rule the zone files end with: southern and negative daylight saving, names in <>, offsets
// with minutes, change times below 0 and past 24 h, days counted as Jn and as n. The C library places a rule's
// days in 1970 for every year before 1971, so the comparison starts there.
TEST(PosixRule, AgreesWithTheCLibraryFrom1971To2200) {
    const char* rules[] = {
        "CET-1CEST,M3.5.0,M10.5.0/3",
        "AEST-10AEDT,M10.1.0,M4.1.0/3",
        "IST-1GMT0,M10.5.0,M3.5.0/1",
        "<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
        "EET-2EEST,M3.4.4/50,M10.4.4/50",
        "<-04>4<-03>,M9.1.6/24,M4.1.6/24",
        "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45",
        "NST3:30NDT,M3.2.0,M11.1.0",
        "<+00>0<+02>-2,M3.5.0/1,M10.5.0/3",
        "EST5EDT,J60/2,J300/2",
        "EST5EDT,59/2,299/2",
        "XXX3YYY,M3.5.0/-167,M10.5.0/167",
        "JST-9",
        "<+0545>-5:45",
    };
    std::vector<Sweep> sweeps;
    for (const char* text : rules) {
        auto rule = PosixRule::Read(text);
        ASSERT_TRUE(rule) << text;
        sweeps.push_back(sweep(text, *rule, k1971, k2201, 11 * kDay + 7 * 3600 + 13));
    }
    expectTheCLibraryAgrees(sweeps);
}

TEST(PosixRule, WithoutDatesSavesFromMarchToNovemberAndRefusesBrokenText) {
    auto eastern = PosixRule::Read("EST5EDT");
    ASSERT_TRUE(eastern);
    const int64_t january2030 = 1893456000, march10 = 1899356400, november3 = 1919916000;  // 2 a.m. local
    EXPECT_EQ(eastern->At(january2030), (LocalTimeType{-18000, false, "EST"}));
    EXPECT_EQ(eastern->NextTransitionAfter(january2030), march10);
    EXPECT_EQ(eastern->At(march10), (LocalTimeType{-14400, true, "EDT"}));
    EXPECT_EQ(eastern->NextTransitionAfter(march10), november3);
    EXPECT_EQ(eastern->StandardOffset(), -18000);
    // Where one year's end meets the next one's start daylight saving holds all year, as the zone files' manual
    // has it; the C library answers standard time from midnight GMT to the start on each January 1.
    auto allYear = PosixRule::Read("EST5EDT,0/0,J365/25");
    ASSERT_TRUE(allYear);
    for (int64_t at : {january2030 - 1, january2030, january2030 + 5 * 3600, march10, november3})
        EXPECT_EQ(allYear->At(at), (LocalTimeType{-14400, true, "EDT"})) << at;
    EXPECT_EQ(allYear->NextTransitionAfter(january2030), std::nullopt);
    EXPECT_EQ(PosixRule::Read("<+03>-3")->NextTransitionAfter(january2030), std::nullopt);
    for (const char* broken :
         {"", "E5", "EST", "EST5EDT,M3.2.0", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.6.0,M11.1.0",
          "EST5EDT,M3.2.7,M11.1.0", "EST5EDT,M3.2.0/168,M11.1.0", "EST5EDT,J0,J365", "EST5EDT,366,J1", "<EST5", "<E>5",
          "EST25", "EST5:60", "EST5EDT,M3.2.0,M11.1.0x", "EST5EDT4x"})
        EXPECT_FALSE(PosixRule::Read(broken)) << broken;
}

// Each zone of the system's data, from before its first transition (local mean time) to past its listed ones.
TEST(ZoneFile, EveryZoneAgreesWithTheCLibraryFrom1800To2200) {
    const std::vector<std::string> names = zoneNames();
    ASSERT_GT(names.size(), 300u);
    std::vector<Sweep> sweeps;
    for (const std::string& name : names) {
        auto zone = ZoneFile::Read(system_zones::FileBytes(name));
        ASSERT_TRUE(zone) << name;
        sweeps.push_back(sweep(name, *zone, k1800, k2201, 402 * kDay + 5 * 3600 + 17));
    }
    expectTheCLibraryAgrees(sweeps);
}

TEST(ZoneFile, ReadsTheFirstVersionAndRefusesWhatIsNoZoneFile) {
    const std::string berlin = system_zones::FileBytes("Europe/Berlin");
    const int64_t july2025 = 1751328000, july2050 = 2539296000;
    // The first version has 32-bit times and no rule: its last listed type holds for ever.
    std::string first = berlin;
    first[4] = '\0';
    auto old = ZoneFile::Read(first);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->At(july2025), (LocalTimeType{7200, true, "CEST"}));
    EXPECT_EQ(old->At(july2050), (LocalTimeType{3600, false, "CET"}));
    EXPECT_EQ(ZoneFile::Read(berlin)->At(july2050), (LocalTimeType{7200, true, "CEST"}));

    const std::size_t rule = berlin.rfind('\n', berlin.size() - 2);
    for (std::size_t length = 0; length < rule; ++length)
        EXPECT_FALSE(ZoneFile::Read(std::string_view(berlin).substr(0, length))) << length;
    std::string brokenRule = berlin.substr(0, rule) + "\nCET-1CEST,M3.5.0\n";
    EXPECT_FALSE(ZoneFile::Read(brokenRule));
    std::string noRule = berlin.substr(0, rule) + "\n\n";
    EXPECT_EQ(ZoneFile::Read(noRule)->At(july2050), (LocalTimeType{3600, false, "CET"}));
    EXPECT_FALSE(ZoneFile::Read("TZif2 and nothing else"));
    EXPECT_FALSE(ZoneFile::Read(std::string(100, '\0')));
}

// Europe/Dublin saves daylight in winter, backwards: its standard time is summer's.
TEST(ZoneFile, CountsDaylightSavingFromTheNearestStandardTime) {
    auto dublin = ZoneFile::Read(system_zones::FileBytes("Europe/Dublin"));
    auto berlin = ZoneFile::Read(system_zones::FileBytes("Europe/Berlin"));
    ASSERT_TRUE(dublin && berlin);
    const int64_t january2025 = 1735689600, january2050 = 2524608000, july1945 = -773280000;
    EXPECT_EQ(dublin->StandardOffsetAt(january2025), 3600);
    EXPECT_EQ(dublin->StandardOffsetAt(january2050), 3600);
    EXPECT_EQ(berlin->StandardOffsetAt(january2050), 3600);
    // Berlin's double summer time of 1945 followed another daylight saving time: standard time came before both.
    EXPECT_EQ(berlin->At(july1945), (LocalTimeType{10800, true, "CEMT"}));
    EXPECT_EQ(berlin->StandardOffsetAt(july1945), 3600);
}

// Times at the ends of time, listed in a file or asked: past the farthest instant nothing changes any more, and
// no answer counts days past it.
TEST(ZoneFile, TimesAtTheEndsOfTimeAreBounded) {
    constexpr int64_t kMax = INT64_MAX, kMin = INT64_MIN;
    const struct {
        const char* what;
        std::string bytes;
        bool read;
    } files[] = {
        {"the last transition at the end of time",
         system_zones::EditedZoneFile("Europe/Paris").TransitionFromLast(0, kMax).Bytes(), true},
        {"the last transition before the rule near the end of time",
         system_zones::EditedZoneFile("Europe/Paris").TransitionFromLast(0, 0x7ffffffffffff000).Bytes(), true},
        {"the last two transitions past the farthest instant",
         system_zones::EditedZoneFile("Europe/Paris")
             .TransitionFromLast(1, kMax - 1)
             .TransitionFromLast(0, kMax)
             .Bytes(),
         true},
        {"a transition at the end of time before others",
         system_zones::EditedZoneFile("Europe/Paris").TransitionFromLast(5, kMax).Bytes(), false},
    };
    const int64_t asked[] = {kMin, kMin + 1, -kFarthestInstant - 1, 0, 1751328000, kFarthestInstant - 1,
                             kFarthestInstant, kFarthestInstant + 1, 0x7ffffffffffff000, kMax - 1, kMax};
    auto expectBounded = [&](const auto& zone, const std::string& what) {
        for (int64_t at : asked) {
            EXPECT_EQ(zone.At(at), zone.At(std::clamp(at, -kFarthestInstant, kFarthestInstant))) << what << " at " << at;
            const std::optional<int64_t> next = zone.NextTransitionAfter(at);
            const bool within = at >= kFarthestInstant ? !next : !next || (*next > at && *next <= kFarthestInstant);
            EXPECT_TRUE(within) << what << " after " << at << ": " << next.value_or(0);
        }
    };
    for (const auto& [what, bytes, read] : files) {
        auto zone = ZoneFile::Read(bytes);
        ASSERT_EQ(zone.has_value(), read) << what;
        if (zone) expectBounded(*zone, what);
    }
    expectBounded(*PosixRule::Read("CET-1CEST,M3.5.0,M10.5.0/3"), "the rule alone");
    expectBounded(*PosixRule::Read("<-04>4<-03>,M9.1.6/24,M4.1.6/24"), "a southern rule alone");
}

}  // namespace
