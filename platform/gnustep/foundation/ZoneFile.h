#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gnustep {

// The farthest instant either way (a million years from 1970) a zone answers for: an instant beyond it, asked
// or listed in a file, counts as this one, so that no day count of the rule overflows.
constexpr int64_t kFarthestInstant = 32'000'000'000'000;

// What a zone's clocks show at an instant.
struct LocalTimeType {
    int32_t offset = 0;  // seconds east of GMT
    bool isDST = false;
    std::string abbreviation;

    bool operator==(const LocalTimeType&) const = default;
};

// The rule a zone file ends with, for the instants past its listed transitions: a POSIX TZ string such as
// "CET-1CEST,M3.5.0,M10.5.0/3", with the zone files' extensions (names in <>, rule times from -167 h to 167 h).
// Instants are seconds since 1970 GMT, bounded by kFarthestInstant.
class PosixRule {
public:
    // Nil for text that is no such rule.
    static std::optional<PosixRule> Read(std::string_view text);

    LocalTimeType At(int64_t instant) const;
    // The first instant after the given one at which the clocks change; nil for a rule without daylight saving.
    std::optional<int64_t> NextTransitionAfter(int64_t instant) const;
    int32_t StandardOffset() const { return standard_.offset; }

private:
    // A day of the year the clocks change on (Jn, n or Mm.w.d), and the local time of the change.
    struct Day {
        enum Kind { kJulian, kZeroBased, kMonthWeekDay } kind = kMonthWeekDay;
        int32_t number = 0, month = 0, week = 0, weekday = 0, time = 7200;
    };
    struct Change {
        int64_t instant;
        bool toDST;
    };
    // The changes of four years from the first, in order: enough around any instant, as a change lies at most
    // a week off its own year.
    std::array<Change, 8> changesFrom(int64_t firstYear) const;

    LocalTimeType standard_;
    std::optional<LocalTimeType> daylight_;
    Day start_, end_;
};

// A zone file (TZif, any version) read from its bytes: the listed transitions, their local time types and the
// rule for the instants from the last listed transition on. Before the first transition the first type holds.
// Listed times, like asked instants, are bounded by kFarthestInstant.
class ZoneFile {
public:
    // Nil for bytes that are no zone file, a broken rule at its end included.
    static std::optional<ZoneFile> Read(std::string_view bytes);

    LocalTimeType At(int64_t instant) const;
    // The offset the zone counts its daylight saving from at the instant.
    int32_t StandardOffsetAt(int64_t instant) const;
    // The first instant after the given one at which the offset, the daylight-saving state or the abbreviation
    // changes; nil when they never change again.
    std::optional<int64_t> NextTransitionAfter(int64_t instant) const;

private:
    bool ruleHolds(int64_t instant) const { return rule_ && (times_.empty() || instant >= times_.back()); }
    // The index of the transition in effect at the instant, -1 before the first.
    std::ptrdiff_t transitionAt(int64_t instant) const;
    const LocalTimeType& typeAfter(std::ptrdiff_t transition) const;

    std::vector<int64_t> times_;
    std::vector<uint8_t> typeIndexes_;
    std::vector<LocalTimeType> types_;
    std::optional<PosixRule> rule_;
};

}  // namespace gnustep
