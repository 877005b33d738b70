#include <unicode/uchar.h>
#include <unicode/ucasemap.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framework/Decimal.h"
#include "platform/framework/Numbers.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

// GNUstep's own switch between its path conventions.
extern "C" const char* GSPathHandling(const char* mode);

namespace gnustep {

namespace {

// The user's locale's collation with digit runs of any script taken by value and letter case ignored
// (accents still count), opened once per thread and locale.
UCollator* standardCollator() {
    objc::Id locale = objc::send<objc::Id>(objc::lookUpClass("NSLocale"), "currentLocale");
    std::string identifier = objc::toUTF8(objc::send<objc::Id>(locale, "localeIdentifier"));
    // A POSIX locale (a plain session's C locale) collates in code-point order, capitals first: names are
    // shown in the root order there.
    if (identifier.ends_with("POSIX")) identifier.clear();
    thread_local std::string openedFor;
    thread_local std::unique_ptr<UCollator, decltype(&ucol_close)> collator{nullptr, &ucol_close};
    if (!collator || identifier != openedFor) {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(ucol_open(identifier.c_str(), &status));
        if (U_FAILURE(status)) throw std::runtime_error(std::string("no collation: ") + u_errorName(status));
        ucol_setStrength(collator.get(), UCOL_SECONDARY);
        ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        if (U_FAILURE(status)) throw std::runtime_error(std::string("no collation: ") + u_errorName(status));
        openedFor = identifier;
    }
    return collator.get();
}

// The text with each decimal digit of any script as the ASCII digit of its value: ICU's numeric collation
// takes some scripts' digits for letters in some locales (tr, ja), which breaks its order there.
std::u16string withASCIIDigits(const std::u16string& units) {
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t at = 0; at < units.size();) {
        const std::size_t start = at;
        const char32_t c = objc::nextCodePoint(units, at);
        if (u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER)
            out += char16_t(u'0' + u_charDigitValue(UChar32(c)));
        else
            out.append(units, start, at - start);
    }
    return out;
}

// -[NSString localizedStandardCompare:]: the order a file browser shows names in, in the user's locale,
// letter case ignored and digit runs of any script compared by value. ICU's collation is a total order in
// every locale, where GNUstep's numeric comparison is none outside the locales it collates with ICU.
objc::NSInteger localizedStandardCompare(objc::Id self, objc::Sel, objc::Id other) noexcept {
    return guarded("localizedStandardCompare", objc::NSInteger{0}, [&]() -> objc::NSInteger {
        if (!other) throw std::invalid_argument("no string to compare with");
        const std::u16string a = withASCIIDigits(objc::charactersOf(self));
        const std::u16string b = withASCIIDigits(objc::charactersOf(other));
        return ucol_strcoll(standardCollator(), reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
                            reinterpret_cast<const UChar*>(b.data()), int32_t(b.size()));
    });
}

// ---- Numbers from text ----

// The text for the number readers: the white space it begins with (any of Unicode's, as the platform's
// scanner skips) left out, then ASCII as it is and every other unit as one that ends a number (a number and
// its sign are ASCII). GNUstep's readers wrap around past their type and round through a float or the
// process's LC_NUMERIC.
std::string numberText(objc::Id self) {
    const std::u16string units = objc::charactersOf(self);
    auto start = std::find_if(units.begin(), units.end(), [](char16_t unit) { return !u_isUWhiteSpace(unit); });
    std::string text(units.end() - start, '\x7f');
    std::transform(start, units.end(), text.begin(),
                   [](char16_t unit) { return unit < 0x80 ? static_cast<char>(unit) : '\x7f'; });
    return text;
}

// A real in decimal notation only: one sign, digits with one point, an exponent. strtod would also take
// "inf", "nan" and hexadecimal reals, which the platform's string readers answer 0 for.
std::string realText(objc::Id self) {
    std::string text = numberText(self);
    const auto digitsFrom = [&](std::size_t at) {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at;
    };
    const std::size_t sign = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    std::size_t end = digitsFrom(sign);
    if (end < text.size() && text[end] == '.') end = digitsFrom(end + 1);
    const bool digits = std::any_of(text.begin() + sign, text.begin() + end, [](char c) { return c != '.'; });
    if (digits && end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        if (digitsFrom(exponent) > exponent) end = digitsFrom(exponent);
    }
    text.resize(end);
    return text;
}

int64_t integerOf(objc::Id self) { return framework::DecimalInteger(numberText(self).c_str()); }

int intValue(objc::Id self, objc::Sel) noexcept {
    return guarded("intValue", 0, [&] { return framework::SaturatedInteger<int>(integerOf(self)); });
}

objc::NSInteger integerValue(objc::Id self, objc::Sel) noexcept {
    return guarded("integerValue", objc::NSInteger{0},
                   [&] { return framework::SaturatedInteger<objc::NSInteger>(integerOf(self)); });
}

long long longLongValue(objc::Id self, objc::Sel) noexcept {
    return guarded("longLongValue", 0LL, [&] { return static_cast<long long>(integerOf(self)); });
}

double doubleValue(objc::Id self, objc::Sel) noexcept {
    return guarded("doubleValue", 0.0, [&] { return framework::DecimalValue(realText(self).c_str()); });
}

float floatValue(objc::Id self, objc::Sel) noexcept {
    return guarded("floatValue", 0.0f, [&] { return framework::DecimalSingle(realText(self).c_str()); });
}

objc::BOOL boolValue(objc::Id self, objc::Sel) noexcept {
    return guarded("boolValue", objc::BOOL{0},
                   [&] { return objc::BOOL(framework::DecimalBoolean(numberText(self).c_str())); });
}

// ---- Case maps ----

// GNUstep maps case one unit to one unit ("ß" stays, "ﬁ" and "ŉ" are left as they are). These are ICU's
// full maps, with the language's own rules (tr, az, lt, el) where a locale is given; a lone surrogate
// stays where it is.

// The ICU locale of an NSLocale; the root's rules for none.
std::string icuLocale(objc::Id locale) {
    return locale ? objc::toUTF8(objc::send<objc::Id>(locale, "localeIdentifier")) : std::string("root");
}

// The units one of ICU's maps makes of `length` units at `source`, given as much room as it asks for.
template <typename Map>
std::u16string caseMapped(const char16_t* source, int32_t length, Map map) {
    std::u16string out(static_cast<std::size_t>(length) + 16, u'\0');
    auto run = [&](UErrorCode& status) {
        return map(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                   reinterpret_cast<const UChar*>(source), length, &status);
    };
    UErrorCode status = U_ZERO_ERROR;
    int32_t made = run(status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(made), u'\0');
        status = U_ZERO_ERROR;
        made = run(status);
    }
    if (U_FAILURE(status)) throw std::runtime_error(std::string("no case map: ") + u_errorName(status));
    out.resize(static_cast<std::size_t>(made));
    return out;
}

std::u16string uppercased(const std::u16string& units, const std::string& locale) {
    return caseMapped(units.data(), static_cast<int32_t>(units.size()),
                      [&](UChar* to, int32_t room, const UChar* from, int32_t length, UErrorCode* status) {
                          return u_strToUpper(to, room, from, length, locale.c_str(), status);
                      });
}

std::u16string lowercased(const std::u16string& units, const std::string& locale) {
    return caseMapped(units.data(), static_cast<int32_t>(units.size()),
                      [&](UChar* to, int32_t room, const UChar* from, int32_t length, UErrorCode* status) {
                          return u_strToLower(to, room, from, length, locale.c_str(), status);
                      });
}

// A word is what lies between white space, as GNUstep's own capitalized form takes it: its first
// character in title case, the rest in lower case.
std::u16string capitalized(const std::u16string& units, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(
        ucasemap_open(locale.c_str(), U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT, &status),
        &ucasemap_close);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("no case map: ") + u_errorName(status));
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t at = 0; at < units.size();) {
        const std::size_t start = at;
        const bool space = u_isUWhiteSpace(UChar32(objc::nextCodePoint(units, at)));
        while (at < units.size()) {
            std::size_t next = at;
            if (bool(u_isUWhiteSpace(UChar32(objc::nextCodePoint(units, next)))) != space) break;
            at = next;
        }
        if (space) {
            out.append(units, start, at - start);
            continue;
        }
        out += caseMapped(units.data() + start, static_cast<int32_t>(at - start),
                          [&](UChar* to, int32_t room, const UChar* from, int32_t length, UErrorCode* failure) {
                              return ucasemap_toTitle(map.get(), to, room, from, length, failure);
                          });
    }
    return out;
}

using CaseMap = std::u16string (*)(const std::u16string&, const std::string&);

objc::Id caseMappedString(objc::Id self, CaseMap map, objc::Id locale) {
    return objc::send<objc::Id>(objc::newNSString(map(objc::charactersOf(self), icuLocale(locale))).take(), "autorelease");
}

template <CaseMap Map>
objc::Id mappedInRoot(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("case map", nullptr, [&] { return caseMappedString(self, Map, nullptr); });
}

template <CaseMap Map>
objc::Id mappedInLocale(objc::Id self, objc::Sel, objc::Id locale) noexcept {
    return guarded<objc::Id>("case map", nullptr, [&] { return caseMappedString(self, Map, locale); });
}

struct UnitRange {
    objc::NSUInteger location, length;
};

// Equal strings hold the same UTF-16 units, as -hash (over the units) takes them: GNUstep's also takes
// canonical equivalents ("caf\u00e9", "cafe\u0301") for equal, which are two names of two files. Read a
// piece at a time, so that no comparison allocates.
bool sameUnits(objc::Id a, objc::Id b) {
    static const objc::Sel lengthOf = objc::selector("length"), getCharacters = objc::selector("getCharacters:range:");
    if (a == b) return true;
    const auto length = objc::send<objc::NSUInteger>(a, lengthOf);
    if (objc::send<objc::NSUInteger>(b, lengthOf) != length) return false;
    constexpr objc::NSUInteger kPiece = 128;
    char16_t left[kPiece], right[kPiece];
    for (objc::NSUInteger at = 0; at < length; at += kPiece) {
        const UnitRange piece{at, std::min(kPiece, length - at)};
        objc::send(a, getCharacters, left, piece);
        objc::send(b, getCharacters, right, piece);
        if (!std::equal(left, left + piece.length, right)) return false;
    }
    return true;
}

objc::BOOL isEqualToString(objc::Id self, objc::Sel, objc::Id other) noexcept {
    return guarded<objc::BOOL>("-[NSString isEqualToString:]", 0, [&] { return other && sameUnits(self, other) ? 1 : 0; });
}

objc::BOOL isEqual(objc::Id self, objc::Sel, objc::Id other) noexcept {
    return guarded<objc::BOOL>("-[NSString isEqual:]", 0, [&] {
        static const objc::ClassRef stringClass = objc::lookUpClass("NSString");
        static const objc::Sel isKindOfClass = objc::selector("isKindOfClass:");
        if (other == self) return objc::BOOL{1};
        bool string = other && (objc::send<objc::BOOL>(other, isKindOfClass, stringClass) & 1);
        return string && sameUnits(self, other) ? objc::BOOL{1} : objc::BOOL{0};
    });
}

}  // namespace

void AddStringMethods() {
    using objc::function_cast;
    const auto replaceInCluster = [string = objc::lookUpClass("NSString")](const char* selector, objc::Imp imp,
                                                                           const char* types) {
        gnustep::replaceInCluster(string, selector, imp, types);
    };
    replaceInCluster("intValue", function_cast<objc::Imp>(&intValue), "i16@0:8");
    replaceInCluster("integerValue", function_cast<objc::Imp>(&integerValue), "q16@0:8");
    replaceInCluster("longLongValue", function_cast<objc::Imp>(&longLongValue), "q16@0:8");
    replaceInCluster("doubleValue", function_cast<objc::Imp>(&doubleValue), "d16@0:8");
    replaceInCluster("floatValue", function_cast<objc::Imp>(&floatValue), "f16@0:8");
    replaceInCluster("boolValue", function_cast<objc::Imp>(&boolValue), "C16@0:8");
    replaceInCluster("isEqualToString:", function_cast<objc::Imp>(&isEqualToString), "C24@0:8@16");
    replaceInCluster("isEqual:", function_cast<objc::Imp>(&isEqual), "C24@0:8@16");
    replaceInCluster("uppercaseString", function_cast<objc::Imp>(&mappedInRoot<uppercased>), "@16@0:8");
    replaceInCluster("lowercaseString", function_cast<objc::Imp>(&mappedInRoot<lowercased>), "@16@0:8");
    replaceInCluster("capitalizedString", function_cast<objc::Imp>(&mappedInRoot<capitalized>), "@16@0:8");
    replaceInCluster("uppercaseStringWithLocale:", function_cast<objc::Imp>(&mappedInLocale<uppercased>), "@24@0:8@16");
    replaceInCluster("lowercaseStringWithLocale:", function_cast<objc::Imp>(&mappedInLocale<lowercased>), "@24@0:8@16");
    replaceInCluster("capitalizedStringWithLocale:", function_cast<objc::Imp>(&mappedInLocale<capitalized>),
                     "@24@0:8@16");
    // On Linux a backslash is part of a name and "C:" no drive: the path methods of strings and URLs keep
    // to the one separator "/" instead of also reading Windows paths.
    GSPathHandling("unix");
    class_addMethod(objc_getClass("NSString"), sel_registerName("localizedStandardCompare:"),
                    objc::function_cast<objc::Imp>(&localizedStandardCompare), "q24@0:8@16");
}

}  // namespace gnustep
