#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ucasemap.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <string>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

// Case maps against ICU's full maps (u_strToUpper, u_strToLower, its title case): every code point whose full
// map differs from its simple one (SpecialCasing's characters), in the root locale and in the languages
// with rules of their own.

using CoreFoundation::Owned;

namespace {

enum class Map { Upper, Lower, Title };

std::u16string icuMapped(const std::u16string& text, const char* locale, Map map) {
    UChar out[64 * 1024];
    UErrorCode status = U_ZERO_ERROR;
    auto source = reinterpret_cast<const UChar*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    // A title begins at the text's first character, cased or not.
    UCaseMap* titles = ucasemap_open(locale, U_TITLECASE_NO_BREAK_ADJUSTMENT, &status);
    int32_t made = map == Map::Upper   ? u_strToUpper(out, 64 * 1024, source, length, locale, &status)
                   : map == Map::Lower ? u_strToLower(out, 64 * 1024, source, length, locale, &status)
                                       : ucasemap_toTitle(titles, out, 64 * 1024, source, length, &status);
    ucasemap_close(titles);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return {reinterpret_cast<const char16_t*>(out), static_cast<std::size_t>(made)};
}

std::u16string unitsOf(UChar32 c) {
    char16_t units[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(units, length, c);
    return {units, static_cast<std::size_t>(length)};
}

// Every code point whose full upper, lower or title case map is not its simple one.
std::u16string specialCased() {
    static std::u16string all;
    if (!all.empty()) return all;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (U_IS_SURROGATE(c) || !u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEMAPPED)) continue;
        const std::u16string one = unitsOf(c);
        if (icuMapped(one, "", Map::Upper) != unitsOf(u_toupper(c)) ||
            icuMapped(one, "", Map::Lower) != unitsOf(u_tolower(c)) ||
            icuMapped(one, "", Map::Title) != unitsOf(u_totitle(c)))
            all += one + u' ';
    }
    return all;
}

// The languages whose case rules differ from the root's, and the root itself (no locale).
constexpr const char* kLocales[] = {nullptr, "tr", "az", "lt", "el", "de"};

objc::Owned localeNamed(const char* identifier) {
    objc::Owned name = objc::newNSString(std::u16string(identifier, identifier + std::char_traits<char>::length(identifier)));
    return objc::Owned(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSLocale"), "alloc"),
                                            "initWithLocaleIdentifier:", name.get()));
}

CFLocaleRef asLocale(const objc::Owned& locale) { return static_cast<CFLocaleRef>(static_cast<const void*>(locale.get())); }

std::u16string mappedByLayer(const std::u16string& text, CFLocaleRef locale, Map map) {
    objc::Owned native = objc::newNSString(text);
    Owned<CFMutableStringRef> copy{
        CFStringCreateMutableCopy(nullptr, 0, static_cast<CFStringRef>(static_cast<const void*>(native.get())))};
    map == Map::Upper ? CFStringUppercase(copy.get(), locale) : CFStringLowercase(copy.get(), locale);
    return objc::charactersOf(objc::as_id(copy.get()));
}

TEST(CFStringCase, UpperAndLowerCaseAreICUsFullMapsInEachLanguage) {
    // With the letters whose maps depend on the language or on what stands around them, and lone
    // surrogates, which stay where they are.
    const std::u16string text = specialCased() + u"i I \u0130 \u0131 i\u0307 I\u0300 \u039F\u03A3 \u03AC\u03A3\u0391 "
                                                 u"\xD800 a\xDFFFb \xDBFF";
    for (const char* language : kLocales) {
        objc::Owned locale = language ? localeNamed(language) : objc::Owned();
        const char* icuLocale = language ? language : "root";
        for (Map map : {Map::Upper, Map::Lower})
            EXPECT_TRUE(mappedByLayer(text, asLocale(locale), map) == icuMapped(text, icuLocale, map))
                << (language ? language : "root") << (map == Map::Upper ? " upper" : " lower");
    }
}

TEST(CFStringCase, TheSystemLocalesMapsAreFull) {
    const struct {
        std::u16string text, upper, lower;
    } cases[] = {{u"stra\u00DFe", u"STRASSE", u"stra\u00DFe"},
                 {u"\uFB01", u"FI", u"\uFB01"},
                 {u"\u0149", u"\u02BCN", u"\u0149"},
                 {u"\u0390", u"\u0399\u0308\u0301", u"\u0390"},
                 {u"\u0130", u"\u0130", u"i\u0307"},
                 {u"x\xD800y", u"X\xD800Y", u"x\xD800y"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(mappedByLayer(c.text, CFLocaleGetSystem(), Map::Upper) == c.upper);
        EXPECT_TRUE(mappedByLayer(c.text, CFLocaleGetSystem(), Map::Lower) == c.lower);
    }
}

// A capitalized word has its first character in ICU's full title case and the rest in lower case.
TEST(CFStringCase, CapitalizedWordsTakeTheFullTitleCase) {
    const std::u16string special = specialCased();
    for (const char* language : kLocales) {
        objc::Owned locale = language ? localeNamed(language) : objc::Owned();
        std::u16string words, expected;
        for (std::size_t at = 0; at < special.size();) {
            std::size_t end = special.find(u' ', at);
            const std::u16string first = special.substr(at, end - at);
            words += first + u"ABC \t";
            expected += icuMapped(first, language ? language : "root", Map::Title) + u"abc \t";
            at = end + 1;
        }
        objc::Owned native = objc::newNSString(words + u"\xD800x");
        expected += u"\xD800x";
        objc::Id capitalized = language ? objc::send<objc::Id>(native.get(), "capitalizedStringWithLocale:", locale.get())
                                        : objc::send<objc::Id>(native.get(), "capitalizedString");
        EXPECT_TRUE(objc::charactersOf(capitalized) == expected) << (language ? language : "root");
    }
}

}  // namespace
