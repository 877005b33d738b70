#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/uenum.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/ZoneFile.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

objc::Id nativeString(const std::string& text) {
    return objc::send<objc::Id>(objc::lookUpClass("NSString"), "stringWithUTF8String:", text.c_str());
}

objc::Id nativeString(const UChar* text, int32_t length) {
    std::string converted(static_cast<std::size_t>(length) * 3 + 1, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(converted.data(), static_cast<int32_t>(converted.size()), &written, text, length, &status);
    converted.resize(U_SUCCESS(status) ? static_cast<std::size_t>(written) : 0);
    return nativeString(converted);
}

// ---- Locales ----

// The canonical form ICU gives, of any length; nothing when ICU gives none.
std::optional<std::string> canonicalForm(const std::string& identifier) {
    std::string canonical(ULOC_FULLNAME_CAPACITY, '\0');
    // A second try has the room the first one asked for, terminator included.
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        auto capacity = static_cast<int32_t>(canonical.size());
        int32_t length = uloc_canonicalize(identifier.c_str(), canonical.data(), capacity, &status);
        if (U_SUCCESS(status) && length >= 0 && length < capacity) {
            canonical.resize(static_cast<std::size_t>(length));
            return canonical;
        }
        if (length < 0 || (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)) break;
        canonical.assign(static_cast<std::size_t>(length) + 1, '\0');
    }
    return std::nullopt;
}

// +[NSLocale canonicalLocaleIdentifierFromString:]: GNUstep's own raises for "en-us". Where ICU gives no
// canonical form the identifier answers as it is, as an object of its own: the caller may let the
// argument go before it reads the answer.
objc::Id canonicalLocaleIdentifier(objc::Id, objc::Sel, objc::Id identifier) noexcept {
    return guarded<objc::Id>("canonicalLocaleIdentifierFromString:", nullptr, [&]() -> objc::Id {
        if (!identifier) return nullptr;
        std::optional<std::string> canonical = canonicalForm(objc::toUTF8(identifier));
        if (objc::Id answer = canonical ? nativeString(*canonical) : nullptr) return answer;
        return objc::send<objc::Id>(objc::send<objc::Id>(identifier, "copy"), "autorelease");
    });
}

// ---- Time zones ----

Original originalAbbreviationDictionary, originalZoneWithAbbreviation;
// The dictionary a caller set; nil while the platform's own stands.
objc::Id abbreviations = nullptr;

// +[NSTimeZone timeZoneDataVersion]: the version of the zone files GNUstep reads.
objc::Id timeZoneDataVersion(objc::Id, objc::Sel) noexcept {
    return guarded<objc::Id>("timeZoneDataVersion", nullptr, []() -> objc::Id {
        std::ifstream zones("/usr/share/zoneinfo/tzdata.zi");
        std::string first;
        const std::string marker = "# version ";
        if (std::getline(zones, first) && first.rfind(marker, 0) == 0) return nativeString(first.substr(marker.size()));
        UErrorCode status = U_ZERO_ERROR;
        const char* icu = ucal_getTZDataVersion(&status);
        return nativeString(U_SUCCESS(status) && icu ? icu : "");
    });
}

void setAbbreviationDictionary(objc::Id, objc::Sel, objc::Id dictionary) noexcept {
    guarded<int>("setAbbreviationDictionary:", 0, [&] {
        objc::Id copy = objc::send<objc::Id>(dictionary, "copy");
        objc::send(abbreviations, "release");
        abbreviations = copy;
        return 0;
    });
}

objc::Id abbreviationDictionary(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::Id>("abbreviationDictionary", nullptr, [&] {
        return abbreviations ? abbreviations : originalAbbreviationDictionary.call<objc::Id>(self, selector);
    });
}

objc::Id timeZoneWithAbbreviation(objc::Id self, objc::Sel selector, objc::Id abbreviation) noexcept {
    return guarded<objc::Id>("timeZoneWithAbbreviation:", nullptr, [&]() -> objc::Id {
        if (!abbreviations) return originalZoneWithAbbreviation.call<objc::Id>(self, selector, abbreviation);
        objc::Id name = objc::send<objc::Id>(abbreviations, "objectForKey:", abbreviation);
        return name ? objc::send<objc::Id>(self, "timeZoneWithName:", name) : nullptr;
    });
}

std::string localeIdentifierOf(objc::Id locale) {
    return locale ? objc::toUTF8(objc::send<objc::Id>(locale, "localeIdentifier")) : uloc_getDefault();
}

// The generic names, which GNUstep leaves empty, as ICU's generic zone patterns give them.
objc::Id genericZoneName(const std::u16string& zone, bool shortForm, const std::string& locale) {
    std::u16string pattern = shortForm ? u"v" : u"vvvv";
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* format =
        udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.c_str(), reinterpret_cast<const UChar*>(zone.c_str()), -1,
                  reinterpret_cast<const UChar*>(pattern.c_str()), -1, &status);
    if (U_FAILURE(status)) return nullptr;
    UChar name[128];
    int32_t length = udat_format(format, ucal_getNow(), name, 128, nullptr, &status);
    udat_close(format);
    return U_SUCCESS(status) ? nativeString(name, length) : nullptr;
}

objc::Id zoneDisplayName(const std::u16string& zone, UCalendarDisplayNameType type, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* calendar =
        ucal_open(reinterpret_cast<const UChar*>(zone.c_str()), -1, locale.c_str(), UCAL_GREGORIAN, &status);
    if (U_FAILURE(status)) return nullptr;
    UChar name[128];
    int32_t length = ucal_getTimeZoneDisplayName(calendar, type, locale.c_str(), name, 128, &status);
    ucal_close(calendar);
    return U_SUCCESS(status) ? nativeString(name, length) : nullptr;
}

// -[NSTimeZone localizedName:locale:]: GNUstep leaves the generic styles empty and leaks an ICU
// calendar on each of the others.
objc::Id localizedName(objc::Id self, objc::Sel, objc::NSInteger style, objc::Id locale) noexcept {
    return guarded<objc::Id>("localizedName:locale:", nullptr, [&]() -> objc::Id {
        static const UCalendarDisplayNameType types[] = {UCAL_STANDARD, UCAL_SHORT_STANDARD, UCAL_DST, UCAL_SHORT_DST};
        std::u16string zone = objc::charactersOf(objc::send<objc::Id>(self, "name"));
        std::string localeID = localeIdentifierOf(locale);
        if (style >= 0 && style < 4) return zoneDisplayName(zone, types[style], localeID);
        if (style == 4 || style == 5) return genericZoneName(zone, style == 5, localeID);
        return nullptr;
    });
}

// GNUstep answers from the transitions a zone file lists and ignores the rule at its end, so that from 2038 on
// it answers standard time all year. These answer from the whole file; zones without one (fixed offsets) keep
// GNUstep's own answers.
Original originalSecondsFromGMT, originalIsDST, originalAbbreviation, originalDSTOffset, originalNextTransition;

// Whole seconds, the instant's own second for a fraction; kept within the zone's bounds either way.
int64_t secondsOf(objc::Id date) {
    constexpr auto kLimit = static_cast<double>(kFarthestInstant);
    const double seconds = std::floor(objc::send<double>(date, "timeIntervalSince1970"));
    return static_cast<int64_t>(seconds > -kLimit ? (seconds < kLimit ? seconds : kLimit) : -kLimit);
}

// The answer of the zone's file for the date, or GNUstep's own where there is no file or no date. The file is
// read anew for each question (GNUstep keeps its bytes; reading them takes a few microseconds), and a file
// the reader refuses answers nothing: GNUstep's own reading of it crashes.
template <typename R, typename Answer>
R fromZoneFile(const char* name, const Original& original, objc::Id self, objc::Sel selector, objc::Id date,
               Answer answer) noexcept {
    return guarded<R>(name, R{}, [&]() -> R {
        objc::Id data = date ? objc::send<objc::Id>(self, "data") : nullptr;
        if (!data) return original.call<R>(self, selector, date);
        std::optional<ZoneFile> zone = ZoneFile::Read(BytesOf(data));
        return zone ? answer(*zone, secondsOf(date)) : R{};
    });
}

objc::NSInteger secondsFromGMTForDate(objc::Id self, objc::Sel selector, objc::Id date) noexcept {
    return fromZoneFile<objc::NSInteger>("secondsFromGMTForDate:", originalSecondsFromGMT, self, selector, date,
                                         [](const ZoneFile& zone, int64_t at) { return zone.At(at).offset; });
}

objc::BOOL isDaylightSavingTimeForDate(objc::Id self, objc::Sel selector, objc::Id date) noexcept {
    return fromZoneFile<objc::BOOL>("isDaylightSavingTimeForDate:", originalIsDST, self, selector, date,
                                    [](const ZoneFile& zone, int64_t at) -> objc::BOOL { return zone.At(at).isDST; });
}

objc::Id abbreviationForDate(objc::Id self, objc::Sel selector, objc::Id date) noexcept {
    return fromZoneFile<objc::Id>(
        "abbreviationForDate:", originalAbbreviation, self, selector, date,
        [](const ZoneFile& zone, int64_t at) { return nativeString(zone.At(at).abbreviation); });
}

double daylightSavingTimeOffsetForDate(objc::Id self, objc::Sel selector, objc::Id date) noexcept {
    return fromZoneFile<double>("daylightSavingTimeOffsetForDate:", originalDSTOffset, self, selector, date,
                                [](const ZoneFile& zone, int64_t at) -> double {
                                    LocalTimeType local = zone.At(at);
                                    return local.isDST ? local.offset - zone.StandardOffsetAt(at) : 0;
                                });
}

objc::Id nextDaylightSavingTimeTransitionAfterDate(objc::Id self, objc::Sel selector, objc::Id date) noexcept {
    return fromZoneFile<objc::Id>("nextDaylightSavingTimeTransitionAfterDate:", originalNextTransition, self, selector,
                                  date, [](const ZoneFile& zone, int64_t at) -> objc::Id {
                                      std::optional<int64_t> next = zone.NextTransitionAfter(at);
                                      if (!next) return nullptr;
                                      return objc::send<objc::Id>(
                                          objc::lookUpClass("NSDate"),
                                          "dateWithTimeIntervalSince1970:", static_cast<double>(*next));
                                  });
}

// A name GNUstep looks up in its zone folder: one or more '/'-separated names, none of them empty, "." or "..",
// so that it names a file inside the folder.
bool namesAZoneInside(objc::Id name) {
    const std::u16string units = objc::charactersOf(name);
    for (std::size_t start = 0; start <= units.size();) {
        const std::size_t end = std::min(units.find(u'/', start), units.size());
        const std::u16string_view segment = std::u16string_view(units).substr(start, end - start);
        if (segment.empty() || segment == u"." || segment == u"..") return false;
        start = end + 1;
    }
    return true;
}

Original originalPlaceholderInit, originalFileZoneInit;

// -[GSPlaceholderTimeZone initWithName:data:], which every name reaches (the class's makers, -initWithName:,
// the abbreviations and the process's own zone): without data GNUstep reads the file the name gives in its zone
// folder, so a name that leads out of the folder names no zone.
objc::Id initPlaceholderWithNameData(objc::Id self, objc::Sel selector, objc::Id name, objc::Id data) noexcept {
    return guarded<objc::Id>("initWithName:data:", nullptr, [&]() -> objc::Id {
        if (!data && name && !namesAZoneInside(name)) {
            objc::send(self, "release");
            return nullptr;
        }
        return originalPlaceholderInit.call<objc::Id>(self, selector, name, data);
    });
}

// -[GSTimeZone initWithName:data:], which every zone read from bytes passes, given or read by name: GNUstep's
// reader takes inconsistent counts and crashes on them, so bytes the project's reader refuses make no zone.
objc::Id initFileZoneWithNameData(objc::Id self, objc::Sel selector, objc::Id name, objc::Id data) noexcept {
    return guarded<objc::Id>("initWithName:data:", nullptr, [&]() -> objc::Id {
        if (!ZoneFile::Read(BytesOf(data))) {
            objc::send(self, "release");
            return nullptr;
        }
        return originalFileZoneInit.call<objc::Id>(self, selector, name, data);
    });
}

// ---- Calendars ----

struct Range {
    objc::NSUInteger location, length;
};

constexpr objc::NSUInteger kNotFound = 0x7fffffffffffffff;
constexpr Range kNoRange = {kNotFound, kNotFound};

enum Unit : objc::NSUInteger {
    kEra = 2,
    kYear = 4,
    kMonth = 8,
    kDay = 16,
    kHour = 32,
    kMinute = 64,
    kSecond = 128,
    kWeek = 256,
    kWeekday = 512,
    kWeekdayOrdinal = 1024,
    kWeekOfMonth = 4096,
    kWeekOfYear = 8192,
};

bool isWeek(objc::NSUInteger unit) { return unit == kWeek || unit == kWeekOfMonth || unit == kWeekOfYear; }

// How long a unit is, from the era down to the second; -1 for a unit that is not one of these.
int sizeRank(objc::NSUInteger unit) {
    switch (unit) {
        case kEra:
            return 0;
        case kYear:
            return 1;
        case kMonth:
            return 2;
        case kWeek:
        case kWeekOfMonth:
        case kWeekOfYear:
            return 3;
        case kDay:
        case kWeekday:
        case kWeekdayOrdinal:
            return 4;
        case kHour:
            return 5;
        case kMinute:
            return 6;
        case kSecond:
            return 7;
        default:
            return -1;
    }
}

// A copy of the calendar's own ICU calendar, so that its zone, locale and week settings count, set to the date.
struct CalendarAt {
    UCalendar* calendar = nullptr;

    CalendarAt(objc::Id nsCalendar, objc::Id date) {
        auto* own = static_cast<const UCalendar*>(objc::send<void*>(nsCalendar, "_UCalendar"));
        UErrorCode status = U_ZERO_ERROR;
        if (own) calendar = ucal_clone(own, &status);
        if (U_FAILURE(status)) calendar = nullptr;
        if (calendar) ucal_setMillis(calendar, objc::send<double>(date, "timeIntervalSince1970") * 1000.0, &status);
    }
    ~CalendarAt() {
        if (calendar) ucal_close(calendar);
    }
    CalendarAt(const CalendarAt&) = delete;
    CalendarAt& operator=(const CalendarAt&) = delete;

    int32_t get(UCalendarDateFields field) const {
        UErrorCode status = U_ZERO_ERROR;
        return ucal_get(calendar, field, &status);
    }
};

// The ICU field that counts the smaller unit inside the larger, with the offset from ICU's numbering;
// false for a pair that has none.
bool fieldWithin(objc::NSUInteger smaller, objc::NSUInteger larger, UCalendarDateFields& field, int32_t& offset) {
    offset = smaller == kMonth ? 1 : 0;
    if (smaller == kDay && larger == kMonth)
        field = UCAL_DATE;
    else if (smaller == kDay && larger == kYear)
        field = UCAL_DAY_OF_YEAR;
    else if (smaller == kWeekday && (isWeek(larger) || larger == kMonth || larger == kYear))
        field = UCAL_DAY_OF_WEEK;
    else if (smaller == kMonth && larger == kYear)
        field = UCAL_MONTH;
    else if (smaller == kHour && larger == kDay)
        field = UCAL_HOUR_OF_DAY;
    else if (smaller == kMinute && larger == kHour)
        field = UCAL_MINUTE;
    else if (smaller == kSecond && larger == kMinute)
        field = UCAL_SECOND;
    else if (isWeek(smaller) && smaller != kWeekOfYear && larger == kMonth)
        field = UCAL_WEEK_OF_MONTH;
    else if (isWeek(smaller) && smaller != kWeekOfMonth && larger == kYear)
        field = UCAL_WEEK_OF_YEAR;
    else if (smaller == kWeekdayOrdinal && larger == kMonth)
        field = UCAL_DAY_OF_WEEK_IN_MONTH;
    else if (smaller == kYear && larger == kEra)
        field = UCAL_YEAR;
    else
        return false;
    return true;
}

// -[NSCalendar rangeOfUnit:inUnit:forDate:]: the values the smaller unit takes in the larger one
// around the date; GNUstep's answers (0, 0) for everything.
Range rangeOfUnit(objc::Id self, objc::Sel, objc::NSUInteger smaller, objc::NSUInteger larger, objc::Id date) noexcept {
    return guarded<Range>("rangeOfUnit:inUnit:forDate:", kNoRange, [&] {
        UCalendarDateFields field;
        int32_t offset;
        CalendarAt at(self, date);
        if (!date || !at.calendar || !fieldWithin(smaller, larger, field, offset)) return kNoRange;
        UErrorCode status = U_ZERO_ERROR;
        int32_t low = ucal_getLimit(at.calendar, field, UCAL_ACTUAL_MINIMUM, &status);
        int32_t high = ucal_getLimit(at.calendar, field, UCAL_ACTUAL_MAXIMUM, &status);
        if (U_FAILURE(status)) return kNoRange;
        return Range{static_cast<objc::NSUInteger>(low + offset), static_cast<objc::NSUInteger>(high - low + 1)};
    });
}

// The field that steps by one of the unit, for counting from the start of a larger unit.
bool steppingField(objc::NSUInteger unit, UCalendarDateFields& field) {
    switch (unit) {
        case kEra:
            field = UCAL_ERA;
            return true;
        case kYear:
            field = UCAL_YEAR;
            return true;
        case kMonth:
            field = UCAL_MONTH;
            return true;
        case kDay:
        case kWeekday:
            field = UCAL_DATE;
            return true;
        case kHour:
            field = UCAL_HOUR_OF_DAY;
            return true;
        case kMinute:
            field = UCAL_MINUTE;
            return true;
        case kSecond:
            field = UCAL_SECOND;
            return true;
        default:
            return false;
    }
}

// Moves the calendar back to the first instant of the unit it is in; false for a unit without one here.
bool toStartOf(UCalendar* calendar, objc::NSUInteger unit) {
    static const UCalendarDateFields clock[] = {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND};
    int firstClockField = 0;
    switch (unit) {
        case kEra:
            ucal_set(calendar, UCAL_YEAR, 1);
            [[fallthrough]];
        case kYear:
            ucal_set(calendar, UCAL_MONTH, 0);
            [[fallthrough]];
        case kMonth:
            ucal_set(calendar, UCAL_DATE, 1);
            break;
        case kWeek:
        case kWeekOfMonth:
        case kWeekOfYear:
            ucal_set(calendar, UCAL_DAY_OF_WEEK, ucal_getAttribute(calendar, UCAL_FIRST_DAY_OF_WEEK));
            break;
        case kDay:
            break;
        case kHour:
            firstClockField = 1;
            break;
        case kMinute:
            firstClockField = 2;
            break;
        default:
            return false;
    }
    for (int i = firstClockField; i < 4; ++i) ucal_set(calendar, clock[i], 0);
    return true;
}

// -[NSCalendar ordinalityOfUnit:inUnit:forDate:]: the position, from 1, of the smaller unit that holds
// the date inside the larger one; GNUstep's answers 0 for everything.
objc::NSUInteger ordinalityOfUnit(objc::Id self, objc::Sel, objc::NSUInteger smaller, objc::NSUInteger larger,
                                  objc::Id date) noexcept {
    return guarded<objc::NSUInteger>("ordinalityOfUnit:inUnit:forDate:", kNotFound, [&]() -> objc::NSUInteger {
        CalendarAt at(self, date);
        if (!date || !at.calendar || sizeRank(larger) < 0 || sizeRank(smaller) <= sizeRank(larger)) return kNotFound;
        UCalendarDateFields field;
        int32_t offset;
        if (smaller == kWeekday && isWeek(larger)) {
            int32_t first = ucal_getAttribute(at.calendar, UCAL_FIRST_DAY_OF_WEEK);
            return static_cast<objc::NSUInteger>((at.get(UCAL_DAY_OF_WEEK) - first + 7) % 7 + 1);
        }
        if (smaller == kWeekday && larger == kMonth)
            return static_cast<objc::NSUInteger>(at.get(UCAL_DAY_OF_WEEK_IN_MONTH));
        if (isWeek(smaller) && fieldWithin(smaller, larger, field, offset))
            return static_cast<objc::NSUInteger>(at.get(field));
        UErrorCode status = U_ZERO_ERROR;
        UDate target = ucal_getMillis(at.calendar, &status);
        if (!steppingField(smaller, field) || !toStartOf(at.calendar, larger)) return kNotFound;
        int32_t steps = ucal_getFieldDifference(at.calendar, target, field, &status);
        return U_SUCCESS(status) ? static_cast<objc::NSUInteger>(steps + 1) : kNotFound;
    });
}

Original originalCalendarIdentifier, originalInitWithCalendarIdentifier;

// -[NSCalendar calendarIdentifier]: GNUstep's current calendar has none; its ICU calendar's type is it.
objc::Id calendarIdentifier(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::Id>("calendarIdentifier", nullptr, [&]() -> objc::Id {
        if (objc::Id own = originalCalendarIdentifier.call<objc::Id>(self, selector)) return own;
        auto* calendar = static_cast<const UCalendar*>(objc::send<void*>(self, "_UCalendar"));
        UErrorCode status = U_ZERO_ERROR;
        const char* type = calendar ? ucal_getType(calendar, &status) : nullptr;
        return U_SUCCESS(status) && type ? nativeString(type) : nullptr;
    });
}

bool knownCalendarType(const std::string& identifier) {
    UErrorCode status = U_ZERO_ERROR;
    UEnumeration* types = ucal_getKeywordValuesForLocale("calendar", "root", false, &status);
    bool known = false;
    while (U_SUCCESS(status) && !known) {
        const char* type = uenum_next(types, nullptr, &status);
        if (!type) break;
        known = identifier == type;
    }
    uenum_close(types);
    return known;
}

// -[NSCalendar initWithCalendarIdentifier:]: nil, the allocation released, for a type ICU does not
// know; GNUstep's makes a calendar of any text.
objc::Id initWithCalendarIdentifier(objc::Id self, objc::Sel selector, objc::Id identifier) noexcept {
    return guarded<objc::Id>("initWithCalendarIdentifier:", nullptr, [&]() -> objc::Id {
        // Nil asks for the locale's own calendar, as the current calendar does.
        if (identifier && !knownCalendarType(objc::toUTF8(identifier))) {
            objc::send(self, "release");
            return nullptr;
        }
        return originalInitWithCalendarIdentifier.call<objc::Id>(self, selector, identifier);
    });
}

// A method GNUstep has under another name.
void alias(const char* cls, const char* name, const char* existing) {
    Method method = class_getInstanceMethod(objc::lookUpClass(cls), sel_registerName(existing));
    if (method)
        class_addMethod(objc::lookUpClass(cls), sel_registerName(name), method_getImplementation(method),
                        method_getTypeEncoding(method));
}

// ---- Date formatters ----

// The formatter's ICU formatter, held in the private object GNUstep keeps beside it.
UDateFormat* icuFormatter(objc::Id formatter) {
    Ivar internalIvar = class_getInstanceVariable(objc::lookUpClass("NSDateFormatter"), "_internal");
    objc::Id internal = internalIvar ? object_getIvar(formatter, internalIvar) : nullptr;
    Ivar formatIvar = internal ? class_getInstanceVariable(object_getClass(internal), "_formatter") : nullptr;
    if (!formatIvar) return nullptr;
    return *reinterpret_cast<UDateFormat**>(reinterpret_cast<char*>(internal) + ivar_getOffset(formatIvar));
}

struct NameList {
    const char* setter;
    UDateFormatSymbolType type;
};

constexpr NameList kWeekdayLists[] = {
    {"setWeekdaySymbols:", UDAT_WEEKDAYS},
    {"setShortWeekdaySymbols:", UDAT_SHORT_WEEKDAYS},
    {"setVeryShortWeekdaySymbols:", UDAT_NARROW_WEEKDAYS},
    {"setStandaloneWeekdaySymbols:", UDAT_STANDALONE_WEEKDAYS},
    {"setShortStandaloneWeekdaySymbols:", UDAT_STANDALONE_SHORT_WEEKDAYS},
    {"setVeryShortStandaloneWeekdaySymbols:", UDAT_STANDALONE_NARROW_WEEKDAYS},
};

void setSymbol(UDateFormat* format, UDateFormatSymbolType type, int32_t index, objc::Id name) {
    std::u16string text = objc::charactersOf(name);
    UErrorCode status = U_ZERO_ERROR;
    udat_setSymbols(format, type, index, reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()),
                    &status);
}

// The six weekday-name setters: ICU counts weekdays from 1, where GNUstep's setters raise for seven names.
void setWeekdayNames(objc::Id self, objc::Sel selector, objc::Id names) noexcept {
    guarded<int>("weekday names", 0, [&] {
        UDateFormat* format = icuFormatter(self);
        const char* name = sel_getName(selector);
        for (const NameList& list : kWeekdayLists) {
            if (!format || std::strcmp(list.setter, name) != 0) continue;
            auto count = objc::send<objc::NSUInteger>(names, "count");
            for (objc::NSUInteger i = 0; i < count && i < 7; ++i)
                setSymbol(format, list.type, static_cast<int32_t>(i) + 1,
                          objc::send<objc::Id>(names, "objectAtIndex:", i));
        }
        return 0;
    });
}

// -setAMSymbol: and -setPMSymbol:, which change nothing in GNUstep.
void setDayPeriodName(objc::Id self, objc::Sel selector, objc::Id name) noexcept {
    guarded<int>("day period name", 0, [&] {
        if (UDateFormat* format = icuFormatter(self))
            setSymbol(format, UDAT_AM_PMS, std::strcmp(sel_getName(selector), "setPMSymbol:") == 0 ? 1 : 0, name);
        return 0;
    });
}

// Every name list a formatter takes. GNUstep rebuilds its ICU formatter on a change of format, zone,
// locale or calendar and so drops the names set before: each is kept and set again after such a change.
constexpr const char* kNameSetters[] = {
    "setAMSymbol:", "setPMSymbol:", "setEraSymbols:", "setLongEraSymbols:", "setMonthSymbols:",
    "setShortMonthSymbols:", "setVeryShortMonthSymbols:", "setStandaloneMonthSymbols:",
    "setShortStandaloneMonthSymbols:", "setVeryShortStandaloneMonthSymbols:", "setQuarterSymbols:",
    "setShortQuarterSymbols:", "setStandaloneQuarterSymbols:", "setShortStandaloneQuarterSymbols:",
    "setWeekdaySymbols:", "setShortWeekdaySymbols:", "setVeryShortWeekdaySymbols:", "setStandaloneWeekdaySymbols:",
    "setShortStandaloneWeekdaySymbols:", "setVeryShortStandaloneWeekdaySymbols:",
};
constexpr const char* kRebuildingSetters[] = {"setDateFormat:", "setTimeZone:", "setLocale:", "setCalendar:"};
constexpr const char* kDefaultDate = "defaultDate";
constexpr const char* kGregorianStartDate = "gregorianStartDate";
Original nameOriginals[std::size(kNameSetters)];
Original rebuildingOriginals[std::size(kRebuildingSetters)];

template <std::size_t N>
std::size_t indexOf(const char* const (&selectors)[N], objc::Sel selector) {
    for (std::size_t i = 0; i < N; ++i)
        if (std::strcmp(selectors[i], sel_getName(selector)) == 0) return i;
    throw std::logic_error(std::string("No replacement for ") + sel_getName(selector));
}

UDate millisecondsOf(objc::Id date) { return objc::send<double>(date, "timeIntervalSince1970") * 1000.0; }

void applyGregorianChange(objc::Id formatter) {
    objc::Id start = KeptState::Object(formatter, kGregorianStartDate);
    UDateFormat* format = icuFormatter(formatter);
    if (!start || !format) return;
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* calendar = ucal_clone(udat_getCalendar(format), &status);
    ucal_setGregorianChange(calendar, millisecondsOf(start), &status);
    if (U_SUCCESS(status)) udat_setCalendar(format, calendar);
    ucal_close(calendar);
}

void applyNames(objc::Id formatter, std::size_t list, objc::Id names) {
    if (nameOriginals[list].imp)
        nameOriginals[list].call<void>(formatter, sel_registerName(kNameSetters[list]), names);
}

void setNames(objc::Id self, objc::Sel selector, objc::Id names) noexcept {
    guarded<int>("names", 0, [&] {
        KeptState::SetObject(self, sel_getName(selector), names);
        applyNames(self, indexOf(kNameSetters, selector), names);
        return 0;
    });
}

void setRebuilding(objc::Id self, objc::Sel selector, objc::Id value) noexcept {
    guarded<int>("formatter setting", 0, [&] {
        const Original& original = rebuildingOriginals[indexOf(kRebuildingSetters, selector)];
        if (original.imp) original.call<void>(self, selector, value);
        for (std::size_t i = 0; i < std::size(kNameSetters); ++i)
            if (objc::Id names = KeptState::Object(self, kNameSetters[i])) applyNames(self, i, names);
        applyGregorianChange(self);
        return 0;
    });
}

// -defaultDate and -gregorianStartDate, which GNUstep answers nil whatever was set.
objc::Id keptDate(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::Id>("kept date", nullptr, [&] { return KeptState::Object(self, sel_getName(selector)); });
}

void setDefaultDate(objc::Id self, objc::Sel, objc::Id date) noexcept {
    guarded<int>("setDefaultDate:", 0, [&] {
        KeptState::SetObject(self, kDefaultDate, date);
        return 0;
    });
}

void setGregorianStartDate(objc::Id self, objc::Sel, objc::Id date) noexcept {
    guarded<int>("setGregorianStartDate:", 0, [&] {
        KeptState::SetObject(self, kGregorianStartDate, date);
        applyGregorianChange(self);
        return 0;
    });
}

// Parses the whole text over a calendar set to the default date, so that fields the text lacks come from it.
objc::Id parsedOverDefault(UDateFormat* format, objc::Id text, objc::Id base) {
    std::u16string chars = objc::charactersOf(text);
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* calendar = ucal_clone(udat_getCalendar(format), &status);
    ucal_setMillis(calendar, millisecondsOf(base), &status);
    int32_t position = 0;
    udat_parseCalendar(format, calendar, reinterpret_cast<const UChar*>(chars.data()),
                       static_cast<int32_t>(chars.size()), &position, &status);
    UDate parsed = ucal_getMillis(calendar, &status);
    ucal_close(calendar);
    if (U_FAILURE(status) || chars.empty() || position != static_cast<int32_t>(chars.size())) return nullptr;
    return objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:", parsed / 1000.0);
}

constexpr objc::NSUInteger kBehavior10_0 = 1000;
Original originalStringFromDate, originalDateFromString;

bool usesOlderFormats(objc::Id formatter) {
    return objc::send<objc::NSUInteger>(formatter, "formatterBehavior") == kBehavior10_0;
}

// The date as the formatter's ICU formatter shows it, in a string of the layer's own, which keeps a lone
// surrogate of a name set on the formatter where GNUstep makes no string at all.
objc::Id formattedByICU(UDateFormat* format, objc::Id date) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = udat_format(format, millisecondsOf(date), nullptr, 0, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) return nullptr;
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    status = U_ZERO_ERROR;
    udat_format(format, millisecondsOf(date), reinterpret_cast<UChar*>(text.data()), length + 1, nullptr, &status);
    if (U_FAILURE(status)) return nullptr;
    text.resize(static_cast<std::size_t>(length));
    return objc::send<objc::Id>(objc::newNSString(text).take(), "autorelease");
}

// With the older "%"-formats GNUstep's -stringFromDate: and -dateFromString: misread the format, while
// its NSFormatter methods are right: the two go through those.
objc::Id stringFromDate(objc::Id self, objc::Sel selector, objc::Id date) noexcept {
    return guarded<objc::Id>("stringFromDate:", nullptr, [&] {
        if (usesOlderFormats(self)) return objc::send<objc::Id>(self, "stringForObjectValue:", date);
        objc::Id shown = originalStringFromDate.call<objc::Id>(self, selector, date);
        UDateFormat* format = shown || !date ? nullptr : icuFormatter(self);
        return format ? formattedByICU(format, date) : shown;
    });
}

objc::Id dateFromString(objc::Id self, objc::Sel selector, objc::Id text) noexcept {
    return guarded<objc::Id>("dateFromString:", nullptr, [&]() -> objc::Id {
        if (!usesOlderFormats(self)) {
            objc::Id base = KeptState::Object(self, kDefaultDate);
            UDateFormat* format = base && text ? icuFormatter(self) : nullptr;
            if (format) return parsedOverDefault(format, text, base);
            return originalDateFromString.call<objc::Id>(self, selector, text);
        }
        objc::Id date = nullptr;
        bool parsed = objc::send<objc::BOOL>(self, "getObjectValue:forString:errorDescription:", &date, text,
                                             static_cast<objc::Id*>(nullptr)) &
                      1;
        return parsed ? date : nullptr;
    });
}

}  // namespace

void AddCalendarMethods() {
    objc::ClassRef calendar = objc::lookUpClass("NSCalendar");
    alias("NSCalendar", "minimumRangeOfUnit:", "minimumRangeofUnit:");
    alias("NSDateComponents", "isLeapMonth", "leapMonth");
    replace(calendar, "rangeOfUnit:inUnit:forDate:", objc::function_cast<objc::Imp>(&rangeOfUnit));
    replace(calendar, "ordinalityOfUnit:inUnit:forDate:", objc::function_cast<objc::Imp>(&ordinalityOfUnit));
    originalCalendarIdentifier =
        replace(calendar, "calendarIdentifier", objc::function_cast<objc::Imp>(&calendarIdentifier));
    originalInitWithCalendarIdentifier =
        replace(calendar, "initWithCalendarIdentifier:", objc::function_cast<objc::Imp>(&initWithCalendarIdentifier));
}

void AddDateFormatterMethods() {
    objc::ClassRef formatter = objc::lookUpClass("NSDateFormatter");
    for (const NameList& list : kWeekdayLists)
        replace(formatter, list.setter, objc::function_cast<objc::Imp>(&setWeekdayNames));
    replace(formatter, "setAMSymbol:", objc::function_cast<objc::Imp>(&setDayPeriodName));
    replace(formatter, "setPMSymbol:", objc::function_cast<objc::Imp>(&setDayPeriodName));
    KeptState::RegisterClass(formatter);
    for (std::size_t i = 0; i < std::size(kNameSetters); ++i)
        nameOriginals[i] = replace(formatter, kNameSetters[i], objc::function_cast<objc::Imp>(&setNames));
    for (std::size_t i = 0; i < std::size(kRebuildingSetters); ++i)
        rebuildingOriginals[i] =
            replace(formatter, kRebuildingSetters[i], objc::function_cast<objc::Imp>(&setRebuilding));
    replace(formatter, "defaultDate", objc::function_cast<objc::Imp>(&keptDate));
    replace(formatter, "gregorianStartDate", objc::function_cast<objc::Imp>(&keptDate));
    replace(formatter, "setDefaultDate:", objc::function_cast<objc::Imp>(&setDefaultDate));
    replace(formatter, "setGregorianStartDate:", objc::function_cast<objc::Imp>(&setGregorianStartDate));
    originalStringFromDate = replace(formatter, "stringFromDate:", objc::function_cast<objc::Imp>(&stringFromDate));
    originalDateFromString = replace(formatter, "dateFromString:", objc::function_cast<objc::Imp>(&dateFromString));
}

void AddLocaleMethods() {
    replace(metaclassOf("NSLocale"),
            "canonicalLocaleIdentifierFromString:", objc::function_cast<objc::Imp>(&canonicalLocaleIdentifier));
}

void AddTimeZoneMethods() {
    // At load no zone class has been messaged: a replacement goes into the class's own method entry, so that
    // each zone class keeps its own methods (the fixed-offset and local zones have their own).
    auto imp = [](auto function) { return objc::function_cast<objc::Imp>(function); };
    objc::ClassRef meta = metaclassOf("NSTimeZone");
    class_addMethod(meta, sel_registerName("timeZoneDataVersion"), imp(&timeZoneDataVersion), "@16@0:8");
    class_addMethod(meta, sel_registerName("setAbbreviationDictionary:"), imp(&setAbbreviationDictionary),
                    "v24@0:8@16");
    originalAbbreviationDictionary =
        replaceBeforeFirstUse(meta, "abbreviationDictionary", imp(&abbreviationDictionary));
    originalZoneWithAbbreviation =
        replaceBeforeFirstUse(meta, "timeZoneWithAbbreviation:", imp(&timeZoneWithAbbreviation));
    objc::ClassRef zone = objc::lookUpClass("NSTimeZone");
    replaceBeforeFirstUse(zone, "localizedName:locale:", imp(&localizedName));
    originalDSTOffset =
        replaceBeforeFirstUse(zone, "daylightSavingTimeOffsetForDate:", imp(&daylightSavingTimeOffsetForDate));
    originalNextTransition = replaceBeforeFirstUse(zone, "nextDaylightSavingTimeTransitionAfterDate:",
                                                   imp(&nextDaylightSavingTimeTransitionAfterDate));
    originalPlaceholderInit = replaceBeforeFirstUse(objc::lookUpClass("GSPlaceholderTimeZone"),
                                                    "initWithName:data:", imp(&initPlaceholderWithNameData));
    // The zones read from files; the local zone hands these questions to one of them.
    objc::ClassRef fromFile = objc::lookUpClass("GSTimeZone");
    originalFileZoneInit = replaceBeforeFirstUse(fromFile, "initWithName:data:", imp(&initFileZoneWithNameData));
    originalSecondsFromGMT = replaceBeforeFirstUse(fromFile, "secondsFromGMTForDate:", imp(&secondsFromGMTForDate));
    originalIsDST = replaceBeforeFirstUse(fromFile, "isDaylightSavingTimeForDate:", imp(&isDaylightSavingTimeForDate));
    originalAbbreviation = replaceBeforeFirstUse(fromFile, "abbreviationForDate:", imp(&abbreviationForDate));
}

}  // namespace gnustep
