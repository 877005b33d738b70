/*
 * Turns the bytes of a zone file into transitions, local time types and a closing rule, then
 * answers which clock holds at an instant and when it next changes. Reading is all or nothing: a
 * byte cursor and a text cursor consume their input from the left, and a part that fails its check
 * makes the whole read yield nil. Queries search the sorted transitions first; from the last one
 * on, the rule takes over where there is one. The rule stores no instants but works out the
 * changes of a few years around the one asked, using the calendar arithmetic at the top.
 */
#include "platform/gnustep/foundation/ZoneFile.h"

#include <algorithm>
#include <cctype>

namespace gnustep {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Clamping comes before any calendar arithmetic, so the products of days and seconds further down
// stay well inside 64 bits.
int64_t bounded(int64_t instant) { return std::clamp(instant, -kFarthestInstant, kFarthestInstant); }

// Division that rounds down rather than toward zero, so instants before 1970 land on the right
// day: -1 second divided by 86400 gives day -1, not day 0.
int64_t floorDiv(int64_t value, int64_t divisor) {
    return value / divisor - (value % divisor != 0 && (value < 0) != (divisor < 0));
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t year, int32_t month, int32_t day) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day is the last day of its year.
    year -= month <= 2;
    const int64_t era = floorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 gives the days before month m: for May, m is 2 and
    // 308 / 5 is 61, the 31 of March plus the 30 of April.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    // 146097 is the number of days in 400 years, and 719468 moves day 0 from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - 719468;
}

int64_t yearOf(int64_t instant) {
    const int64_t day = floorDiv(instant, kSecondsPerDay);
    // An estimate from the average year length, which the loops below correct at the edges. Day
    // 365 is 1971-01-01, but 146000 / 146097 is 0, so the estimate says 1970 and the second loop
    // moves it on.
    int64_t year = 1970 + floorDiv(day * 400, 146097);
    while (daysFromCivil(year, 1, 1) > day) --year;
    while (daysFromCivil(year + 1, 1, 1) <= day) ++year;
    return year;
}

bool isLeap(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month must be 1 to 12, as it indexes the table directly.
int32_t monthLength(int64_t year, int32_t month) {
    static constexpr int32_t kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kLengths[month - 1] + (month == 2 && isLeap(year));
}

// A POSIX TZ string, read from the left.
class RuleText {
public:
    explicit RuleText(std::string_view text) : rest_(text) {}

    bool done() const { return rest_.empty(); }
    bool at(char c) const { return !rest_.empty() && rest_.front() == c; }
    bool skip(char c) {
        if (!at(c)) return false;
        rest_.remove_prefix(1);
        return true;
    }

    // Three letters or more, or "<" and three or more letters, digits and signs ">".
    std::optional<std::string> name() {
        const bool quoted = skip('<');
        std::size_t length = 0;
        while (length < rest_.size() &&
               (std::isalpha(static_cast<unsigned char>(rest_[length])) ||
                (quoted && std::string_view("0123456789+-").find(rest_[length]) != std::string_view::npos)))
            ++length;
        std::string found(rest_.substr(0, length));
        rest_.remove_prefix(length);
        // The closing bracket is looked for only after a name of sufficient length. Text already
        // consumed is not put back on failure, so a caller has to give up the whole string.
        if (length < 3 || (quoted && !skip('>'))) return std::nullopt;
        return found;
    }

    std::optional<int32_t> number(int32_t low, int32_t high) {
        int32_t value = 0;
        std::size_t length = 0;
        // Four digits at most keep the value below 10000, so it cannot overflow. Further digits
        // stay in the text for the next step to meet.
        for (; length < rest_.size() && length < 4 && std::isdigit(static_cast<unsigned char>(rest_[length])); ++length)
            value = value * 10 + (rest_[length] - '0');
        rest_.remove_prefix(length);
        if (length == 0 || value < low || value > high) return std::nullopt;
        return value;
    }

    // [+|-]hh[:mm[:ss]] in seconds.
    std::optional<int32_t> duration(int32_t maxHours) {
        int32_t sign = 1;
        if (skip('-'))
            sign = -1;
        else
            skip('+');
        auto hours = number(0, maxHours);
        // Both start at zero, so parts left out count as nothing, while a part announced by a
        // colon but unreadable becomes nil and fails the whole duration.
        std::optional<int32_t> minutes = 0, seconds = 0;
        if (hours && skip(':')) minutes = number(0, 59);
        if (minutes && skip(':')) seconds = number(0, 59);
        if (!hours || !minutes || !seconds) return std::nullopt;
        // The sign covers all three parts: "-1:30" is -5400 seconds, not -3600 plus 1800.
        return sign * (*hours * 3600 + *minutes * 60 + *seconds);
    }

private:
    std::string_view rest_;
};

// The big-endian fields of a zone file, read from the left; a read past the end leaves it failed.
class FileBytes {
public:
    explicit FileBytes(std::string_view bytes) : rest_(bytes) {}

    bool failed() const { return failed_; }
    std::size_t left() const { return rest_.size(); }
    std::string_view take(std::size_t count) {
        // A short read hands out what is left and marks the cursor failed for good, so a caller
        // can read several fields and check once at the end.
        if (count > rest_.size()) {
            failed_ = true;
            count = rest_.size();
        }
        std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }
    uint64_t number(std::size_t size) {
        uint64_t value = 0;
        // The cast to unsigned keeps a byte of 0x80 or more from being sign-extended over the
        // bytes already gathered.
        for (char byte : take(size)) value = value << 8 | static_cast<unsigned char>(byte);
        return value;
    }

private:
    std::string_view rest_;
    bool failed_ = false;
};

struct Counts {
    uint64_t utIndicators, standardIndicators, leapSeconds, transitions, types, characters;

    // Bytes in the data block after a header, for times of 4 or 8 bytes. A transition takes its
    // time and a one-byte type index; a type takes 6 bytes: offset, daylight flag and designation
    // index. The counts come from 4-byte fields, so this 64-bit sum cannot overflow.
    uint64_t dataSize(uint64_t timeSize) const {
        return transitions * (timeSize + 1) + types * 6 + characters + leapSeconds * (timeSize + 4) +
               standardIndicators + utIndicators;
    }
};

std::optional<Counts> readHeader(FileBytes& in, char& version) {
    if (in.take(4) != "TZif") return std::nullopt;
    std::string_view versionByte = in.take(1);
    version = versionByte.empty() ? '\0' : versionByte.front();
    in.take(15);
    // Braces evaluate their items from left to right, so the fields of Counts must stay in the
    // order the header stores them.
    Counts counts{in.number(4), in.number(4), in.number(4), in.number(4), in.number(4), in.number(4)};
    if (in.failed()) return std::nullopt;
    return counts;
}

}  // namespace

std::optional<PosixRule> PosixRule::Read(std::string_view text) {
    RuleText in(text);
    PosixRule rule;
    auto standardName = in.name();
    // POSIX offsets grow westward, hence the negation below: "EST5" reads as 18000 and is stored
    // as -18000.
    auto standardOffset = standardName ? in.duration(24) : std::nullopt;
    if (!standardOffset) return std::nullopt;
    // The string counts hours west of GMT.
    rule.standard_ = {-*standardOffset, false, *standardName};
    if (in.done()) return rule;
    auto daylightName = in.name();
    if (!daylightName) return std::nullopt;
    int32_t daylightOffset = rule.standard_.offset + 3600;
    // A comma straight after the name means the offset was left out, and the default of one hour
    // ahead of standard time stays.
    if (!in.done() && !in.at(',')) {
        auto offset = in.duration(24);
        if (!offset) return std::nullopt;
        daylightOffset = -*offset;
    }
    rule.daylight_ = LocalTimeType{daylightOffset, true, *daylightName};
    // Without dates daylight saving runs from the second Sunday of March to the first of November.
    rule.start_ = {Day::kMonthWeekDay, 0, 3, 2, 0, 7200};
    rule.end_ = {Day::kMonthWeekDay, 0, 11, 1, 0, 7200};
    if (in.done()) return rule;
    // Jn counts 1 to 365 and never Feb 29, n counts from 0 with Feb 29, Mm.w.d is weekday d of week w (5: the last).
    auto readDay = [&in]() -> std::optional<Day> {
        // A fresh Day is of the month-week-day kind with a time of 02:00, so the M branch need not
        // set the kind and a missing "/time" keeps that hour.
        Day day;
        std::optional<int32_t> number;
        if (in.skip('J')) {
            day.kind = Day::kJulian;
            number = in.number(1, 365);
        } else if (in.skip('M')) {
            auto month = in.number(1, 12);
            auto week = month && in.skip('.') ? in.number(1, 5) : std::nullopt;
            // Each part is read only if the one before it succeeded, so a nil here stands for a
            // failure in any of the three.
            number = week && in.skip('.') ? in.number(0, 6) : std::nullopt;
            day.month = month.value_or(0);
            day.week = week.value_or(0);
            day.weekday = number.value_or(0);
        } else {
            day.kind = Day::kZeroBased;
            number = in.number(0, 365);
        }
        if (!number) return std::nullopt;
        if (day.kind != Day::kMonthWeekDay) day.number = *number;
        if (in.skip('/')) {
            auto time = in.duration(167);
            if (!time) return std::nullopt;
            day.time = *time;
        }
        return day;
    };
    auto start = in.skip(',') ? readDay() : std::nullopt;
    auto end = start && in.skip(',') ? readDay() : std::nullopt;
    // Both dates are required once a comma begins them, and leftover text after the second makes
    // the rule invalid.
    if (!end || !in.done()) return std::nullopt;
    rule.start_ = *start;
    rule.end_ = *end;
    return rule;
}

// Needs a rule with daylight saving, since it dereferences daylight_; both callers return early
// without one.
std::array<PosixRule::Change, 8> PosixRule::changesFrom(int64_t firstYear) const {
    auto localStart = [](const Day& day, int64_t year) {
        const int64_t january = daysFromCivil(year, 1, 1);
        int64_t date = january + day.number;  // n counts from 0, leap days included
        // J60 is March 1 in every year: from day 60 on, a leap year adds one to step over February
        // 29.
        if (day.kind == Day::kJulian) date = january + day.number - 1 + (isLeap(year) && day.number >= 60);
        if (day.kind == Day::kMonthWeekDay) {
            const int64_t first = daysFromCivil(year, day.month, 1);
            const int64_t firstWeekday = (first % 7 + 11) % 7;  // 1970-01-01 was a Thursday
            // Days from the first of the month to the wanted weekday, plus whole weeks. For M3.2.0
            // in 2024, March 1 is a Friday (5): (0 - 5 + 7) % 7 is 2, plus 7 is 9, so March 10.
            // For M10.5.0 the sum is 33, past October's 31 days, and the loop takes it back to 26,
            // October 27.
            int64_t inMonth = (day.weekday - firstWeekday + 7) % 7 + 7 * (day.week - 1);
            while (inMonth >= monthLength(year, day.month)) inMonth -= 7;  // week 5 is the last
            date = first + inMonth;
        }
        return date * kSecondsPerDay + day.time;
    };
    std::array<Change, 8> changes;
    for (std::size_t i = 0; i < 4; ++i) {
        // Each change is written in the local time it ends.
        changes[2 * i] = {localStart(start_, firstYear + static_cast<int64_t>(i)) - standard_.offset, true};
        // The end is written in daylight time, so that offset is taken off: 02:00 at an offset of
        // -14400 is 06:00 GMT.
        changes[2 * i + 1] = {localStart(end_, firstYear + static_cast<int64_t>(i)) - daylight_->offset, false};
    }
    // Where a year's end meets the next one's start, daylight saving holds all year: the start comes last.
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return a.instant != b.instant ? a.instant < b.instant : a.toDST < b.toDST;
    });
    return changes;
}

LocalTimeType PosixRule::At(int64_t asked) const {
    if (!daylight_) return standard_;
    const int64_t instant = bounded(asked);
    const int64_t year = yearOf(instant);
    // The changes two years back all lie before the instant, so this starting value is replaced;
    // the last change not after the instant decides.
    bool inDST = false;
    for (const Change& change : changesFrom(year - 2))
        if (change.instant <= instant) inDST = change.toDST;
    return inDST ? *daylight_ : standard_;
}

std::optional<int64_t> PosixRule::NextTransitionAfter(int64_t asked) const {
    if (!daylight_) return std::nullopt;
    const int64_t instant = bounded(asked);
    // Comparing whole local time types skips changes that cancel out, as when daylight saving ends
    // and starts again at one instant. A rule that holds daylight saving all year thus runs
    // through the loop and gives nil.
    const LocalTimeType current = At(instant);
    const int64_t year = yearOf(instant);
    // Past the farthest instant the clocks stay as they are there.
    for (const Change& change : changesFrom(year - 1))
        if (change.instant > instant && At(change.instant) != current)
            return change.instant <= kFarthestInstant ? std::optional(change.instant) : std::nullopt;
    return std::nullopt;
}

std::optional<ZoneFile> ZoneFile::Read(std::string_view bytes) {
    FileBytes in(bytes);
    char version = '\0';
    auto counts = readHeader(in, version);
    uint64_t timeSize = 4;
    // From version 2 on, a second copy of the data with 64-bit times follows the first, then the rule.
    if (counts && version >= '2') {
        // The 32-bit data is skipped unread. If the file ends inside it, the second header finds
        // no magic and the read fails.
        in.take(counts->dataSize(4));
        counts = readHeader(in, version);
        timeSize = 8;
    }
    // Checking the size before the loops keeps a huge count in a short file from growing the
    // vectors. At least one type is needed, because type 0 answers for instants before the first
    // transition.
    if (!counts || counts->types == 0 || counts->dataSize(timeSize) > in.left()) return std::nullopt;
    ZoneFile zone;
    for (uint64_t i = 0; i < counts->transitions; ++i) {
        const uint64_t time = in.number(timeSize);
        zone.times_.push_back(timeSize == 8 ? static_cast<int64_t>(time) : static_cast<int32_t>(time));
    }
    for (uint64_t i = 0; i < counts->transitions; ++i) zone.typeIndexes_.push_back(static_cast<uint8_t>(in.number(1)));
    // Types name their abbreviations by position in a character block that comes after them, so
    // the positions wait here until it is read.
    std::vector<uint64_t> designations;
    for (uint64_t i = 0; i < counts->types; ++i) {
        const auto offset = static_cast<int32_t>(in.number(4));
        const bool isDST = in.number(1) != 0;
        designations.push_back(in.number(1));
        zone.types_.push_back({offset, isDST, ""});
    }
    const std::string_view characters = in.take(counts->characters);
    in.take(counts->leapSeconds * (timeSize + 4) + counts->standardIndicators + counts->utIndicators);
    for (std::size_t i = 0; i < zone.types_.size(); ++i) {
        if (designations[i] >= characters.size()) return std::nullopt;
        // The name runs from its position to the next NUL, so two types may share characters: one
        // can point into the tail of another's name.
        std::string_view name = characters.substr(designations[i]);
        zone.types_[i].abbreviation = name.substr(0, name.find('\0'));
    }
    // The lookups rely on this check: strictly rising times for the binary search, and type
    // indexes that stay inside types_.
    for (std::size_t i = 0; i < zone.times_.size(); ++i)
        if (zone.typeIndexes_[i] >= zone.types_.size() || (i > 0 && zone.times_[i] <= zone.times_[i - 1]))
            return std::nullopt;
    if (in.failed()) return std::nullopt;
    // Bounded once their order is known good: two times past the bound become one.
    std::transform(zone.times_.begin(), zone.times_.end(), zone.times_.begin(), bounded);
    if (timeSize == 8 && in.left() > 0) {
        std::string_view rest = in.take(in.left());
        // The rule stands between two newlines. In "\nEST5\n" the second is at position 5, so 4
        // characters are taken. Empty text is accepted and leaves the zone without a rule.
        std::string_view text = rest.substr(1, rest.find('\n', 1) - 1);
        if (rest.front() != '\n' || (!text.empty() && !(zone.rule_ = PosixRule::Read(text)))) return std::nullopt;
    }
    return zone;
}

std::ptrdiff_t ZoneFile::transitionAt(int64_t instant) const {
    // A transition is in effect from its own instant on: with times 100 and 200, instant 99 gives
    // -1, 100 gives 0 and 250 gives 1.
    return std::upper_bound(times_.begin(), times_.end(), instant) - times_.begin() - 1;
}

const LocalTimeType& ZoneFile::typeAfter(std::ptrdiff_t transition) const {
    return types_[transition < 0 ? 0 : typeIndexes_[static_cast<std::size_t>(transition)]];
}

LocalTimeType ZoneFile::At(int64_t instant) const {
    // The rule already answers at the last listed transition itself, so with a rule present that
    // transition's own type is not used here.
    return ruleHolds(instant) ? rule_->At(instant) : typeAfter(transitionAt(instant));
}

int32_t ZoneFile::StandardOffsetAt(int64_t instant) const {
    if (ruleHolds(instant)) return rule_->StandardOffset();
    // A listed type does not say what it saves daylight from: the nearest standard type before it does,
    // or failing that the nearest one after.
    const auto count = static_cast<std::ptrdiff_t>(times_.size());
    const std::ptrdiff_t now = transitionAt(instant);
    // Going down to -1 includes the type that holds before the first transition.
    for (std::ptrdiff_t i = now; i >= -1; --i)
        if (!typeAfter(i).isDST) return typeAfter(i).offset;
    for (std::ptrdiff_t i = now + 1; i < count; ++i)
        if (!typeAfter(i).isDST) return typeAfter(i).offset;
    // Reached when every type looked at is daylight saving: the rule's standard offset serves, or
    // else the current type's own offset.
    return rule_ ? rule_->StandardOffset() : typeAfter(now).offset;
}

std::optional<int64_t> ZoneFile::NextTransitionAfter(int64_t instant) const {
    // A listed transition may change nothing a caller sees; such ones are passed over.
    const LocalTimeType current = At(instant);
    for (auto i = static_cast<std::size_t>(transitionAt(instant) + 1); i < times_.size(); ++i)
        if (At(times_[i]) != current) return times_[i];
    if (!rule_) return std::nullopt;
    // The loop found no change up to the last listed transition, so the search goes on from there,
    // or from the instant if that is later; the rule does not apply to earlier times.
    return rule_->NextTransitionAfter(times_.empty() ? instant : std::max(instant, times_.back()));
}

}  // namespace gnustep
