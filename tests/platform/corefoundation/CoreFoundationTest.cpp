/*
 * Exercises the CoreFoundation functions over Foundation objects: type identity, symbol lookup,
 * reference counts, strings, numbers, data, errors and file URLs. Objects from Create and Copy
 * calls go straight into Owned, which releases them at the end of the scope, while results of Get
 * calls are borrowed. Table-driven tests run many inputs through one check, and the locale tests
 * collect their mismatches as text inside a lambda given to ExpectSameInEveryLocale. Failures are
 * expected as return values, such as null, false or a CFError, except for symbol lookup, which
 * throws.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/System.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "tests/harness/EveryLocale.h"

using CoreFoundation::Owned;

namespace {

// The object comes back from alloc and init with a reference the caller must release, so callers
// put it in an objc::Owned.
objc::Id make(const char* className) {
    return objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass(className), "alloc"), "init");
}

std::string text(CFStringRef string) { return framework::StringFromCFString(string).ToUTF8(); }

TEST(CFLayer, TypeIdsFollowTheFoundationClassFamily) {
    // Mutable and immutable classes are mixed on purpose: a type ID names the family, so
    // NSMutableString must answer the same ID as any CFString.
    objc::Owned string{make("NSMutableString")}, array{make("NSMutableArray")}, dictionary{make("NSDictionary")},
        data{make("NSMutableData")};
    EXPECT_EQ(CFGetTypeID(string.get()), CFStringGetTypeID());
    EXPECT_EQ(CFGetTypeID(array.get()), CFArrayGetTypeID());
    EXPECT_EQ(CFGetTypeID(dictionary.get()), CFDictionaryGetTypeID());
    EXPECT_EQ(CFGetTypeID(data.get()), CFDataGetTypeID());
    EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), CFBooleanGetTypeID());
    // A boolean NSNumber is expected to be the kCFBooleanTrue object itself, and so to have the
    // boolean type ID and not the number one. By Cocoa convention numberWithBool: gives no
    // ownership, so the result is held as a plain Id.
    objc::Id yes = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithBool:", objc::BOOL{1});
    EXPECT_EQ(CFGetTypeID(yes), CFBooleanGetTypeID());
    EXPECT_EQ(yes, static_cast<objc::Id>(const_cast<void*>(static_cast<const void*>(kCFBooleanTrue))));
    EXPECT_EQ(CFGetTypeID(kCFNumberNaN), CFNumberGetTypeID());
    EXPECT_EQ(CFGetTypeID(kCFNull), CFNullGetTypeID());
    EXPECT_EQ(CFGetTypeID(nullptr), kCFNotATypeID);
    EXPECT_NE(CFNumberGetTypeID(), CFBooleanGetTypeID());

    Owned<CFStringRef> description{CFCopyTypeIDDescription(CFStringGetTypeID())};
    EXPECT_EQ(text(description.get()), "CFString");
    EXPECT_EQ(CFCopyTypeIDDescription(kCFNotATypeID), nullptr);
}

TEST(CFLayer, DataSymbolsAndFunctionsResolveByFrameworkName) {
    for (const char* framework : {"CoreFoundation.framework", "Carbon.framework"}) {
        // For a data symbol the lookup yields the address of the variable, so it takes one
        // dereference to reach the boolean. For a function the address is already the thing to
        // compare.
        auto symbol = static_cast<const CFBooleanRef*>(framework::System::FunctionAddress("kCFBooleanTrue", framework));
        EXPECT_EQ(*symbol, kCFBooleanTrue) << framework;
        EXPECT_EQ(framework::System::BindFunction<decltype(CFEqual)>("CFEqual", framework), &CFEqual) << framework;
    }
    auto since1904 = static_cast<const double*>(
        framework::System::FunctionAddress("kCFAbsoluteTimeIntervalSince1904", "Carbon.framework"));
    // From the start of 1904 to the start of 2001 there are 97 years with 25 leap days: 35430 days
    // of 86400 seconds.
    EXPECT_EQ(*since1904, 3061152000.0);
    EXPECT_THROW(framework::System::FunctionAddress("CFNoSuchFunction", "Carbon.framework"),
                 framework::FunctionNotFoundException);
}

TEST(CFLayer, RetainReleaseAndIdentity) {
    Owned<CFStringRef> a{CFStringCreateWithCString(nullptr, "abc", kCFStringEncodingUTF8)};
    Owned<CFStringRef> b{CFStringCreateWithCString(nullptr, "abc", kCFStringEncodingUTF8)};
    // Counts are compared with this starting value, because the absolute count of a new object is
    // not something to rely on.
    CFIndex before = CFGetRetainCount(a.get());
    CFRetain(a.get());
    EXPECT_EQ(CFGetRetainCount(a.get()), before + 1);
    CFRelease(a.get());
    EXPECT_EQ(CFGetRetainCount(a.get()), before);
    EXPECT_TRUE(CFEqual(a.get(), b.get()));
    EXPECT_EQ(CFHash(a.get()), CFHash(b.get()));
    Owned<CFStringRef> description{CFCopyDescription(a.get())};
    EXPECT_EQ(text(description.get()), "abc");
}

TEST(CFLayer, StringsConvertInThePlatformEncodings) {
    const char* accented = "caf\xc3\xa9";
    Owned<CFStringRef> string{CFStringCreateWithCString(nullptr, accented, kCFStringEncodingUTF8)};
    // The length counts UTF-16 units: the five UTF-8 bytes of the input make four units, as the
    // accented letter takes two bytes but one unit.
    EXPECT_EQ(CFStringGetLength(string.get()), 4);
    char buffer[16];
    ASSERT_TRUE(CFStringGetCString(string.get(), buffer, sizeof buffer, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, accented);
    ASSERT_TRUE(CFStringGetCString(string.get(), buffer, sizeof buffer, kCFStringEncodingISOLatin1));
    EXPECT_STREQ(buffer, "caf\xe9");
    // The UTF-8 form needs five bytes and a terminator, six in all, so a buffer of four must be
    // refused.
    EXPECT_FALSE(CFStringGetCString(string.get(), buffer, 4, kCFStringEncodingUTF8));  // too small
    // ASCII has no form for the accented letter, so the conversion must fail and not substitute
    // another character.
    EXPECT_FALSE(CFStringGetCString(string.get(), buffer, sizeof buffer, kCFStringEncodingASCII));
    EXPECT_EQ(CFStringCreateWithCString(nullptr, "x", kCFStringEncodingInvalidId), nullptr);
    // One UTF-16 unit needs at most three bytes of UTF-8, so four units give 12. A surrogate pair
    // takes four bytes for two units and stays below that bound.
    EXPECT_EQ(CFStringGetMaximumSizeForEncoding(4, kCFStringEncodingUTF8), 12);
    EXPECT_EQ(kCFStringEncodingUTF8, 0x08000100u);
    framework::CFStringRef name("UTF-8");
    EXPECT_EQ(CFStringConvertIANACharSetNameToEncoding(name), kCFStringEncodingUTF8);
}

// Charset names are matched whatever their case, the Turkish dotted I included.
TEST(CFLayer, CharsetNamesMatchInAnyCaseInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        // The last name extends a known one by a digit and must come back as invalid, which rules
        // out matching by prefix.
        const std::pair<const char*, CFStringEncoding> names[] = {
            {"iso-8859-1", kCFStringEncodingISOLatin1}, {"ISO-8859-1", kCFStringEncodingISOLatin1},
            {"Latin1", kCFStringEncodingISOLatin1},     {"utf-8", kCFStringEncodingUTF8},
            {"WINDOWS-1252", kCFStringEncodingWindowsLatin1}, {"MacIntosh", kCFStringEncodingMacRoman},
            {"iso-8859-15", kCFStringEncodingInvalidId}};
        std::ostringstream wrong;
        for (const auto& [name, encoding] : names)
            if (CFStringConvertIANACharSetNameToEncoding(framework::CFStringRef(name)) != encoding)
                wrong << name << " ";
        // An empty result means that every name gave the encoding listed for it; otherwise the
        // text names the ones that did not.
        return wrong.str();
    });
}

// Letter case is Unicode's default case folding in every locale: letters beyond ASCII, the Turkish I and
// letters that fold to more or fewer units than they have; the other options keep their meaning.
TEST(CFLayer, CaseInsensitiveComparisonsAndSearchesAnswerTheSameInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        constexpr CFStringCompareFlags caseless = kCFCompareCaseInsensitive;
        // The range counts UTF-16 units of a and is compared with the whole of b: in "my FILE.wav"
        // the range {3, 4} selects "FILE". "apple" against "BANANA" shows that folding decides the
        // order, since by raw units the lower-case a would sort after B. Literals are split after
        // some hexadecimal escapes because a following letter such as e would be read as another
        // digit.
        const struct {
            const char *a, *b;
            CFRange rangeOfA;
            CFStringCompareFlags options;
            CFComparisonResult expected;
        } comparisons[] = {
            {"\xC3\x89QUALISEUR.AAXPLUGIN", "\xC3\xA9qualiseur.aaxplugin", {0, 20}, caseless, kCFCompareEqualTo},
            {"FILE", "file", {0, 4}, caseless, kCFCompareEqualTo},
            {".AAXPLUGIN", ".aaxplugin", {0, 10}, caseless, kCFCompareEqualTo},
            {"STRASSE", "stra\xC3\x9F" "e", {0, 7}, caseless, kCFCompareEqualTo},
            {"my FILE.wav", "file", {3, 4}, caseless, kCFCompareEqualTo},
            {"apple", "BANANA", {0, 5}, caseless, kCFCompareLessThan},
            {"\xC3\x89T\xC3\x89", "e\xCC\x81t\xC3\xA9", {0, 3}, caseless | kCFCompareNonliteral, kCFCompareEqualTo},
            {"file", "FILE", {0, 4}, 0, kCFCompareGreaterThan},
        };
        // Expected ranges are in units of the searched text, so their length can differ from that
        // of the search string: "SS" matches the single unit ß at index 4 of "Straße", giving {4,
        // 1}. In the third case the leading symbol is a surrogate pair, which puts the x at index
        // 9. An anchored search must match at the start of the range, so "file" is not found in
        // "my FILE".
        const struct {
            const char *text, *find;
            CFRange range;
            CFStringCompareFlags options;
            CFRange expected;  // location -1: not found
        } searches[] = {
            {"\xC3\x89QUALISEUR.AAXPLUGIN", ".aaxplugin", {0, 20}, caseless, {10, 10}},
            {"Stra\xC3\x9F" "e", "SS", {0, 6}, caseless, {4, 1}},
            {"\xF0\x9F\x8E\xB5Stra\xC3\x9F" "e x", "X", {0, 10}, caseless, {9, 1}},
            {"FILE file", "file", {0, 9}, caseless | kCFCompareBackwards, {5, 4}},
            {"FILE file", "file", {1, 8}, caseless, {5, 4}},
            {"my FILE", "file", {0, 7}, caseless | kCFCompareAnchored, {-1, 0}},
            {"FILE", "file", {0, 4}, 0, {-1, 0}},
            {"FILE", "file", {2, 4}, caseless, {-1, 0}},  // a range past the end finds nothing
        };
        std::ostringstream wrong;
        for (const auto& c : comparisons) {
            framework::CFStringRef a(c.a), b(c.b);
            CFComparisonResult answer = CFStringCompareWithOptions(a, b, c.rangeOfA, c.options);
            if (answer != c.expected) wrong << "compare " << c.a << " " << c.b << ": " << answer << "\n";
            // When the range covers all of a, the plain comparison is asking the same question and
            // must give the same answer.
            if (c.rangeOfA.location == 0 && c.rangeOfA.length == CFStringGetLength(a) &&
                CFStringCompare(a, b, c.options) != answer)
                wrong << "whole compare " << c.a << "\n";
        }
        for (const auto& c : searches) {
            framework::CFStringRef text(c.text), find(c.find);
            CFRange found{-1, 0};
            // The result is reset after a failed search, so the check does not depend on what the
            // function leaves in the output range.
            if (!CFStringFindWithOptions(text, find, c.range, c.options, &found)) found = {-1, 0};
            if (found.location != c.expected.location || found.length != c.expected.length)
                wrong << "find " << c.find << " in " << c.text << ": " << found.location << "," << found.length << "\n";
        }
        return wrong.str();
    });
}

// GNUstep's copies and normalizations answer nil for a text with an unpaired surrogate: the text is kept.
TEST(CFLayer, ATextHoldingALoneSurrogateSurvivesCopiesAndNormalization) {
    objc::Owned lone = objc::newNSString(u"x\xD801y");
    auto text = static_cast<CFStringRef>(static_cast<const void*>(lone.get()));
    ASSERT_EQ(CFStringGetLength(text), 3);
    // A capacity of 0 sets no limit on the length, which matters because normalization may
    // lengthen a text.
    Owned<CFMutableStringRef> copy{CFStringCreateMutableCopy(nullptr, 0, text)};
    ASSERT_NE(copy.get(), nullptr);
    for (CFStringNormalizationForm form : {kCFStringNormalizationFormD, kCFStringNormalizationFormKD,
                                           kCFStringNormalizationFormC, kCFStringNormalizationFormKC}) {
        // The same copy goes through all four forms in turn. None of them has anything to change
        // here, so the original text is expected after every step.
        CFStringNormalize(copy.get(), form);
        EXPECT_EQ(objc::charactersOf(objc::as_id(copy.get())), u"x\xD801y") << form;
    }
}

// Around a lone surrogate the text is normalized as without it; the lone unit stays where it is.
TEST(CFLayer, NormalizationWorksAroundALoneSurrogate) {
    struct Case {
        CFStringNormalizationForm form;
        std::u16string text, expected;
    };
    // The cases cover composing (a with U+0301 becomes U+00E1), decomposing, and the compatibility
    // forms, where the ligature U+FB01 becomes "fi" and one half becomes 1, U+2044, 2. The lone
    // unit is placed before, after or between the affected letters, and the text on either side
    // must still be normalized.
    const Case cases[] = {
        {kCFStringNormalizationFormC, u"a\u0301 \xDFFF", u"\u00E1 \xDFFF"},
        {kCFStringNormalizationFormD, u"\xD800\u00E9", u"\xD800" u"e\u0301"},
        {kCFStringNormalizationFormKC, u"\uFB01\xDBFF" u"e\u0301", u"fi\xDBFF\u00E9"},
        {kCFStringNormalizationFormKD, u"\xDC00\u00BD\xD83D", u"\xDC00" u"1\u20442\xD83D"},
        {kCFStringNormalizationFormC, u"e\xD801\u0301", u"e\xD801\u0301"},  // nothing composes across it
        {kCFStringNormalizationFormC, u"\xD83D\xDE00" u"a\u0301", u"\xD83D\xDE00\u00E1"},  // a pair is no lone unit
    };
    for (const Case& c : cases) {
        objc::Owned text = objc::newNSString(c.text);
        Owned<CFMutableStringRef> copy{
            CFStringCreateMutableCopy(nullptr, 0, static_cast<CFStringRef>(static_cast<const void*>(text.get())))};
        // Normalization works in place, which is why each case starts from a new mutable copy and
        // not from the NSString itself.
        CFStringNormalize(copy.get(), c.form);
        EXPECT_EQ(objc::charactersOf(objc::as_id(copy.get())), c.expected) << c.form;
    }
}

TEST(CFLayer, FindResultsAreRangeObjectsEveryReaderCanHandle) {
    framework::CFStringRef haystack("abcabcab"), needle("ab");
    // "ab" occurs in "abcabcab" at 0, 3 and 6, and the range of eight units covers the whole text.
    Owned<CFArrayRef> found{
        CFStringCreateArrayWithFindResults(nullptr, haystack, needle, CFRangeMake(0, 8), 0)};
    ASSERT_NE(found.get(), nullptr);
    ASSERT_EQ(CFArrayGetCount(found.get()), 3);
    CFIndex expected[] = {0, 3, 6};
    for (CFIndex i = 0; i < 3; ++i) {
        // This struct has the layout of NSRange, two unsigned words, and rangeValue returns it by
        // value. decltype(range) names the otherwise unnamed type as the return type of the send,
        // so the layout has to match what the method returns.
        struct {
            unsigned long location, length;
        } range = objc::send<decltype(range)>(objc::as_id(CFArrayGetValueAtIndex(found.get(), i)), "rangeValue");
        EXPECT_EQ(static_cast<CFIndex>(range.location), expected[i]);
        EXPECT_EQ(range.length, 2u);
    }
    Owned<CFStringRef> shown{CFCopyDescription(found.get())};  // reading the elements as objects is safe
    EXPECT_FALSE(text(shown.get()).empty());
    framework::CFStringRef missing("zz");
    // No match gives null, not an empty array, so callers must test the pointer before counting.
    EXPECT_EQ(CFStringCreateArrayWithFindResults(nullptr, haystack, missing, CFRangeMake(0, 8), 0), nullptr);
}

TEST(CFLayer, PointerBuffersHoldWholePointers) {
    framework::CFStringRef one("one"), two("two");
    const void* keys[] = {one.get(), two.get()};
    const void* values[] = {kCFBooleanTrue, kCFNull};
    Owned<CFDictionaryRef> dictionary{CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks)};
    // The dictionary has two entries, and the third slot holds a marker value that would reveal a
    // write past the second.
    const void* gotKeys[3] = {nullptr, nullptr, reinterpret_cast<void*>(0x1)};
    // The buffer for the values is null because the caller may ask for the keys alone.
    CFDictionaryGetKeysAndValues(dictionary.get(), gotKeys, nullptr);
    EXPECT_EQ(gotKeys[2], reinterpret_cast<void*>(0x1));  // nothing written past count slots
    // A dictionary promises no order for its keys, so the first key may belong to either value.
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dictionary.get(), gotKeys[0]), kCFBooleanTrue) ||
                CFEqual(CFDictionaryGetValue(dictionary.get(), gotKeys[0]), kCFNull));
    EXPECT_TRUE(CFDictionaryContainsValue(dictionary.get(), kCFNull));

    Owned<CFArrayRef> array{CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks)};
    const void* got[3] = {nullptr, nullptr, reinterpret_cast<void*>(0x1)};
    // Unlike a dictionary, an array keeps its order, so the exact slots can be checked, again with
    // a marker behind them.
    CFArrayGetValues(array.get(), CFRangeMake(0, 2), got);
    EXPECT_EQ(got[0], kCFBooleanTrue);
    EXPECT_EQ(got[1], kCFNull);
    EXPECT_EQ(got[2], reinterpret_cast<void*>(0x1));
}

TEST(CFLayer, NumbersKeepLargeValuesAndReportLoss) {
    // 2^40 + 7 does not fit in 32 bits, and its low part is not zero, so a truncated value would
    // be noticed.
    long long big = (1LL << 40) + 7;
    Owned<CFNumberRef> number{CFNumberCreate(nullptr, kCFNumberSInt64Type, &big)};
    long long back = 0;
    EXPECT_TRUE(CFNumberGetValue(number.get(), kCFNumberSInt64Type, &back));
    EXPECT_EQ(back, big);
    EXPECT_EQ(CFNumberGetType(number.get()), kCFNumberSInt64Type);
    int small = 0;
    EXPECT_FALSE(CFNumberGetValue(number.get(), kCFNumberSInt32Type, &small));
    double half = 1.5;
    Owned<CFNumberRef> real{CFNumberCreate(nullptr, kCFNumberFloat64Type, &half)};
    EXPECT_TRUE(CFNumberIsFloatType(real.get()));
    // False means that the value was not exact, not that nothing was stored: 1.5 read as an
    // integer still leaves 1 in the output.
    EXPECT_FALSE(CFNumberGetValue(real.get(), kCFNumberSInt32Type, &small));
    EXPECT_EQ(small, 1);
    // Starting from 0 makes sure that a NaN found afterwards was written by the call.
    double nan = 0;
    CFNumberGetValue(kCFNumberNaN, kCFNumberDoubleType, &nan);
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(CFNumberCompare(kCFNumberPositiveInfinity, real.get(), nullptr), kCFCompareGreaterThan);
}

// The number read as the integer type: whether exactly, and the value stored.
template <typename T>
std::pair<bool, long long> readAs(CFNumberRef number, CFNumberType type) {
    T value{};
    bool exact = CFNumberGetValue(number, type, &value);
    return {exact, value};
}

// A real stores the nearest integer the type holds and reports any loss; 2^63 is one past the 64-bit range.
TEST(CFLayer, RealsBeyondAnIntegerTypeReportLossAndSaturate) {
    struct Case {
        double real;
        CFNumberType type;
        // The reader is part of the case because each integer width needs its own instantiation of
        // readAs; the common signature widens the results to long long.
        std::pair<bool, long long> (*read)(CFNumberRef, CFNumberType);
        std::pair<bool, long long> answer;
    };
    // Doubles just below 2^63 are 1024 apart, so 2^63 - 1024 is the largest that still fits, and
    // it equals INT64_MAX - 1023. The negative limit is itself a valid integer and is read without
    // loss, while the positive one saturates. For 32 bits, 2147483648 is one past the maximum, and
    // -2147483648.5 loses its fraction and ends at INT32_MIN. NaN has no nearest integer and gives
    // 0.
    const double kTwoTo63 = 9223372036854775808.0;
    const auto wide = &readAs<long long>;
    for (const Case& c : {Case{kTwoTo63, kCFNumberSInt64Type, wide, {false, INT64_MAX}},
                          Case{-kTwoTo63, kCFNumberSInt64Type, wide, {true, INT64_MIN}},
                          Case{kTwoTo63 - 1024, kCFNumberSInt64Type, wide, {true, INT64_MAX - 1023}},
                          Case{1e300, kCFNumberLongType, wide, {false, INT64_MAX}},
                          Case{-1e300, kCFNumberCFIndexType, wide, {false, INT64_MIN}},
                          Case{std::nan(""), kCFNumberSInt64Type, wide, {false, 0}},
                          Case{2147483648.0, kCFNumberSInt32Type, &readAs<int>, {false, INT32_MAX}},
                          Case{-2147483648.5, kCFNumberSInt32Type, &readAs<int>, {false, INT32_MIN}},
                          Case{128.0, kCFNumberSInt8Type, &readAs<signed char>, {false, 127}},
                          Case{-128.0, kCFNumberSInt8Type, &readAs<signed char>, {true, -128}}}) {
        Owned<CFNumberRef> number{CFNumberCreate(nullptr, kCFNumberFloat64Type, &c.real)};
        EXPECT_EQ(c.read(number.get(), c.type), c.answer) << c.real;
    }
    long long most = INT64_MAX;  // as a real it rounds to 2^63, which no 64-bit integer holds
    Owned<CFNumberRef> integer{CFNumberCreate(nullptr, kCFNumberSInt64Type, &most)};
    double real = 0;
    // Loss is reported in this direction too: the double is stored, rounded to 2^63, and the call
    // answers false.
    EXPECT_FALSE(CFNumberGetValue(integer.get(), kCFNumberFloat64Type, &real));
    EXPECT_EQ(real, kTwoTo63);
}

TEST(CFLayer, DataRangesAreChecked) {
    const uint8_t bytes[] = {1, 2, 3};
    Owned<CFDataRef> data{CFDataCreate(nullptr, bytes, 3)};
    // A C caller can catch nothing: a range past the end copies and deletes nothing, and the call returns.
    uint8_t out[3] = {};
    // Byte 2 exists, but the range runs to 7; not even the valid part may be copied, so the buffer
    // stays zero.
    CFDataGetBytes(data.get(), CFRangeMake(2, 5), out);
    EXPECT_EQ(out[0] | out[1] | out[2], 0);
    Owned<CFMutableDataRef> mutableData{CFDataCreateMutableCopy(nullptr, 0, data.get())};
    // A negative start is refused as a whole, although the range would reach into the data, and
    // the length stays 3.
    CFDataDeleteBytes(mutableData.get(), CFRangeMake(-1, 2));
    EXPECT_EQ(CFDataGetLength(mutableData.get()), 3);
}

TEST(CFLayer, ErrorsCarryDomainCodeAndDescription) {
    framework::CFStringRef domain("D"), description("T");
    const void* keys[] = {kCFErrorLocalizedDescriptionKey};
    const void* values[] = {description.get()};
    // The dictionary is made without the standard callbacks, and the error must still find the
    // description under its key.
    Owned<CFDictionaryRef> info{CFDictionaryCreate(nullptr, keys, values, 1, nullptr, nullptr)};
    Owned<CFErrorRef> error{CFErrorCreate(nullptr, domain, 4, info.get())};
    EXPECT_EQ(CFGetTypeID(error.get()), CFErrorGetTypeID());
    // The domain comes from a Get function and is borrowed from the error, so it is not released
    // here. The description below comes from a Copy function and needs an owner.
    EXPECT_EQ(text(CFErrorGetDomain(error.get())), "D");
    EXPECT_EQ(CFErrorGetCode(error.get()), 4);
    Owned<CFStringRef> copied{CFErrorCopyDescription(error.get())};
    EXPECT_EQ(text(copied.get()), "T");
}

TEST(CFLayer, CountedStringHoldsItsStringForItsLife) {
    Owned<CFStringRef> string{CFStringCreateWithCString(nullptr, "held", kCFStringEncodingUTF8)};
    CFIndex before = CFGetRetainCount(string.get());
    {
        framework::CFStringRef held(string.get());
        framework::CFStringRef copy = held;
        // The wrapper built from the plain reference retains the string, and so does its copy,
        // which adds two. Both let go at the end of the block, so the count must then be back at
        // its starting value.
        EXPECT_EQ(CFGetRetainCount(string.get()), before + 2);
        EXPECT_EQ(copy.Text(), framework::String("held"));
    }
    EXPECT_EQ(CFGetRetainCount(string.get()), before);
}

// The path is passed with its length in bytes, without a terminator. The caller states whether it
// is a directory, and the result owns the new URL.
Owned<CFURLRef> fileURL(const std::string& path, bool isDirectory) {
    return Owned<CFURLRef>{CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const uint8_t*>(path.data()), static_cast<CFIndex>(path.size()), isDirectory)};
}

TEST(CFLayer, URLResourcePropertiesMatchStatAndFailuresKeepTheirDomains) {
    std::string folder = std::getenv("HOME"), file = folder + "/notes.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // stat call below therefore sees all twelve bytes and the final modification time.
    std::ofstream(file) << "twelve bytes";
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);

    // The property is returned with ownership, so the lambda wraps it before handing it on.
    // Callers that use get() on the returned temporary must finish with the pointer in the same
    // expression, as the value may be released when that ends.
    auto property = [](const Owned<CFURLRef>& url, CFStringRef key) {
        CFTypeRef value = nullptr;
        EXPECT_TRUE(CFURLCopyResourcePropertyForKey(url.get(), key, &value, nullptr));
        return Owned<CFTypeRef>{value};
    };
    auto isDirectory = [&](const Owned<CFURLRef>& url) {
        return CFBooleanGetValue(static_cast<CFBooleanRef>(property(url, kCFURLIsDirectoryKey).get())) != 0;
    };
    EXPECT_TRUE(isDirectory(fileURL(folder, true)));
    EXPECT_FALSE(isDirectory(fileURL(file, false)));
    long long size = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(property(fileURL(file, false), kCFURLFileSizeKey).get()),
                     kCFNumberLongLongType, &size);
    EXPECT_EQ(size, info.st_size);
    auto modified = property(fileURL(file, false), kCFURLContentModificationDateKey);
    // A CFDate counts seconds from the start of 2001; adding the constant moves it to the 1970
    // epoch that stat uses.
    double seconds = CFDateGetAbsoluteTime(static_cast<CFDateRef>(modified.get())) + kCFAbsoluteTimeIntervalSince1970;
    // The tolerance is one microsecond because a double of this size cannot hold single
    // nanoseconds.
    EXPECT_NEAR(seconds, static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9, 1e-6);

    // A missing item is Cocoa's 260; any other failure is its POSIX error.
    struct Failure {
        std::string path;
        std::string domain;
        CFIndex code;
    };
    // A name of 256 characters is one longer than the usual limit of 255 for a file name, which on
    // Linux gives error 36, ENAMETOOLONG. It therefore tests a failure other than a missing item.
    for (const Failure& failure : {Failure{folder + "/missing", "NSCocoaErrorDomain", 260},
                                   Failure{std::string(255 + 1, 'n'), "NSPOSIXErrorDomain", 36}}) {
        CFTypeRef value = nullptr;
        CFErrorRef reported = nullptr;
        EXPECT_FALSE(CFURLCopyResourcePropertyForKey(fileURL(failure.path, false).get(), kCFURLIsDirectoryKey, &value,
                                                     &reported));
        // Ownership is taken before the assertion that may leave the test, so the error is
        // released on either path.
        Owned<CFErrorRef> error{reported};
        ASSERT_TRUE(error.get()) << failure.path;
        EXPECT_EQ(text(CFErrorGetDomain(error.get())), failure.domain);
        EXPECT_EQ(CFErrorGetCode(error.get()), failure.code);
        // A failed call must leave no value behind, because a caller that has seen false would not
        // release one.
        EXPECT_EQ(value, nullptr);
    }
}

}  // namespace
