/*
 * Checks the path, search, comparison, replacement and normalization methods of the string
 * wrapper. Expected values come from three sources: fixed answers, Foundation asked directly
 * through messages, and a reference built on the search class or the CF functions. Positions and
 * ranges count UTF-16 units, and matches must not cut a surrogate pair or a Hangul syllable. Some
 * later tests sweep many ranges, options or texts and gather mismatches in a string or a counter
 * instead of asserting at each step.
 */
#include <gtest/gtest.h>
#include <unicode/utf16.h>

#include <algorithm>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "platform/objc/NativeStrings.h"
#include "platform/gnustep/foundation/StringSearch.h"
#include "platform/objc/Send.h"
#include "tests/harness/EveryLocale.h"
#include "wrappers/cocoa/strings/NSMutableString.h"
#include "wrappers/cocoa/datetime/NSLocale.h"
#include "wrappers/cocoa/strings/NSCharacterSet.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSCharacterSet;
using Cocoa::NSMakeRange;
using Cocoa::NSString;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// Foundation's option bits; they are combined with | where a search needs several.
constexpr uint32_t kCaseInsensitive = 1;
constexpr uint32_t kBackwards = 4;
constexpr uint32_t kNumeric = 64;
constexpr NSString::NSStringEncoding kUTF8 = 4;

Ref<NSString> ns(const char* text) { return New<NSString>(String(text)); }

// Foundation's own answer to a message without arguments, as text.
String foundation(const char* path, const char* selector) {
    // The native string is held until the answer has been turned into text, since that answer may
    // be the receiver itself or depend on it.
    objc::Owned native = objc::toNSString(path);
    return objc::toString(objc::send<objc::Id>(native.get(), selector));
}

// Foundation's own components of a path, each as text.
std::vector<String> foundationComponents(const char* path) {
    objc::Owned native = objc::toNSString(path);
    objc::Id array = objc::send<objc::Id>(native.get(), "pathComponents");
    std::vector<String> components;
    auto count = objc::send<objc::NSUInteger>(array, "count");
    for (objc::NSUInteger i = 0; i < count; ++i)
        components.push_back(objc::toString(objc::send<objc::Id>(array, "objectAtIndex:", i)));
    return components;
}

String foundation(const char* path, const char* selector, const char* argument) {
    objc::Owned native = objc::toNSString(path), nativeArgument = objc::toNSString(argument);
    return objc::toString(objc::send<objc::Id>(native.get(), selector, nativeArgument.get()));
}

TEST(NSStringPaths, MembersAnswerAsFoundationDoes) {
    for (const char* path : {"/tmp/a/", "~/x", "a.b.c", ""}) {
        auto s = ns(path);
        SCOPED_TRACE(path);
        EXPECT_EQ(s->AbbreviatedPath(), foundation(path, "stringByAbbreviatingWithTildeInPath"));
        EXPECT_EQ(s->ExpandedPath(), foundation(path, "stringByExpandingTildeInPath"));
        EXPECT_EQ(s->LastPathComponent(), foundation(path, "lastPathComponent"));
        EXPECT_EQ(s->pathExtension()->StringValue(), foundation(path, "pathExtension"));
        EXPECT_EQ(s->RemoveExtension(), foundation(path, "stringByDeletingPathExtension"));
        EXPECT_EQ(s->ResolvePath(), foundation(path, "stringByResolvingSymlinksInPath"));
        EXPECT_EQ(s->StandardizePath(), foundation(path, "stringByStandardizingPath"));
        EXPECT_EQ(s->AppendPathComponent("y"), foundation(path, "stringByAppendingPathComponent:", "y"));
        EXPECT_EQ(s->AppendPathComponent(""), foundation(path, "stringByAppendingPathComponent:", ""));
        // Foundation takes "~/" for a component of its own; "~" roots nothing here.
        if (path[0] != '~') EXPECT_EQ(s->PathComponents(), foundationComponents(path));
        // For the empty path path[0] is the terminating zero, so it counts as neither rooted nor
        // home-relative.
        EXPECT_EQ(s->AbsolutePath(), path[0] == '/' || path[0] == '~');
        EXPECT_EQ(s->StringValue(), path);  // nothing changes the receiver
    }
    EXPECT_EQ(ns("a.b")->AppendPathExtension("c"), foundation("a.b", "stringByAppendingPathExtension:", "c"));
    EXPECT_EQ(ns("~/x")->ExpandedPath().ToUTF8().find('~'), std::string::npos);
    EXPECT_EQ(ns("a.b.c")->pathExtension()->StringValue(), "c");
    // Even a wrapper of nothing gives back a wrapper here and not null.
    EXPECT_NE(New<NSString>()->pathExtension(), nullptr);
    EXPECT_EQ(ns("/tmp/a")->PathComponents(), (std::vector<String>{"/", "tmp", "a"}));
    EXPECT_TRUE(New<NSString>()->PathComponents().empty());  // no native string, no array: none
}

TEST(NSStringPaths, UrlEscapesBothWays) {
    auto text = ns("a b\xC3\xA9");
    String escaped = text->EscapedURL(kUTF8);
    // The escapes are the UTF-8 bytes of each character: U+00E9 becomes %C3%A9 and the space %20.
    EXPECT_EQ(escaped, "a%20b%C3%A9");
    EXPECT_EQ(ns("a%20b%C3%A9")->UnescapedURL(kUTF8), "a b\xC3\xA9");
}

TEST(NSStringSearch, ComparisonsWithOptionsRangesAndLocale) {
    auto english = New<Cocoa::NSLocale>(String("en_US"));
    // With no locale the comparison is Foundation's literal one; a locale collates, and English sorts a
    // lower-case letter before its capital.
    struct Case {
        const char* a;
        const char* b;
        uint32_t options;
        int32_t plain;
        int32_t english;
    };
    // A precedes a by unit value (0x41 before 0x61), which gives -1 without a locale and 1 in
    // English order. file10 comes before file2 until the numeric option compares 10 with 2.
    for (const Case& c : {Case{"a", "b", 0, -1, -1}, Case{"b", "a", 0, 1, 1}, Case{"a", "a", 0, 0, 0},
                          Case{"A", "a", 0, -1, 1}, Case{"A", "a", kCaseInsensitive, 0, 0},
                          Case{"file10", "file2", 0, -1, -1}, Case{"file10", "file2", kNumeric, 1, 1}}) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        uint32_t length = ns(c.a)->Len();
        EXPECT_EQ(ns(c.a)->Compare(ns(c.b), c.options), c.plain);
        EXPECT_EQ(ns(c.a)->Compare(ns(c.b), c.options, NSMakeRange(0, length), nullptr), c.plain);
        EXPECT_EQ(ns(c.a)->Compare(ns(c.b), c.options, NSMakeRange(0, length), english), c.english);
    }
    // Only the range of the receiver takes part.
    EXPECT_EQ(ns("xxab")->Compare(ns("ab"), 0, NSMakeRange(2, 2), english), 0);
    // A range from 1 of length 5 ends at 6, past the two units, and is refused.
    EXPECT_THROW(ns("ab")->Compare(ns("ab"), 0, NSMakeRange(1, 5), english), objc::ObjCException);

    EXPECT_EQ(ns("A")->CompareCaseInsensitive(ns("a")), 0);
    EXPECT_EQ(ns("a")->CompareLocalized(ns("b")), -1);
    EXPECT_EQ(ns("b")->CompareLocalizedCaseInsensitive(ns("a")), 1);
    EXPECT_EQ(ns("a")->CompareLocalizedCaseInsensitive(ns("a")), 0);
    // Standard order reads digits as numbers, so File10 follows file2, and takes texts that differ
    // in case alone as equal.
    EXPECT_EQ(ns("File10")->CompareLocalizedStandard(ns("file2")), 1);
    EXPECT_EQ(ns("file2")->CompareLocalizedStandard(ns("FILE2")), 0);
}

TEST(NSStringSearch, FindingTextAndCharacters) {
    auto text = ns("abcabc");
    EXPECT_EQ(text->Instr("a"), 0u);
    EXPECT_EQ(text->Instr("c"), 2u);
    // 2147483647 marks no match, because 0 is a valid position.
    EXPECT_EQ(text->Instr("zz"), 2147483647u);
    EXPECT_EQ(text->Instr("B", kCaseInsensitive), 1u);
    EXPECT_EQ(text->Instr("a", kBackwards), 3u);
    EXPECT_EQ(text->Instr("B", 0), 2147483647u);
    EXPECT_EQ(ns("\xF0\x9F\x98\x80x")->Instr("x"), 2u);  // a character beyond the basic plane counts 2

    auto digits = NSCharacterSet::DecimalDigitCharacterSet();
    EXPECT_EQ(ns("ab12")->Instr(digits), NSMakeRange(2, 1));
    EXPECT_EQ(ns("ab12")->Instr(digits, kBackwards), NSMakeRange(3, 1));
    // A failed search for a set gives the same mark as location, with length 0.
    EXPECT_EQ(ns("abc")->Instr(digits), NSMakeRange(2147483647, 0));

    EXPECT_TRUE(text->HasPrefix(ns("ab")));
    EXPECT_FALSE(text->HasPrefix(ns("")));
    EXPECT_TRUE(text->HasSuffix(ns("bc")));
    EXPECT_FALSE(text->HasSuffix(ns("")));
}

TEST(NSStringSearch, SplittingKeepsEmptyComponents) {
    EXPECT_EQ(ns("a,,b")->Split(String(",")), (std::vector<String>{"a", "", "b"}));
    // Splitting empty text gives one empty component, and an empty separator leaves the text in
    // one piece; a null set, by contrast, gives an empty list.
    EXPECT_EQ(ns("")->Split(String(",")), (std::vector<String>{""}));
    EXPECT_EQ(ns("abc")->Split(String("")), (std::vector<String>{"abc"}));
    auto whitespace = NSCharacterSet::WhitespaceCharacterSet();
    EXPECT_EQ(ns("a b\tc")->Split(whitespace), (std::vector<String>{"a", "b", "c"}));
    EXPECT_EQ(ns(" a")->Split(whitespace), (std::vector<String>{"", "a"}));
    EXPECT_TRUE(ns("a b")->Split(Ref<NSCharacterSet>()).empty());
    EXPECT_TRUE(ns("a b")->Split(New<NSCharacterSet>()).empty());  // a wrapper of nothing counts as nil
}

TEST(NSStringSearch, ReplacingAndTrimming) {
    EXPECT_EQ(ns("a-b-c")->ReplaceAll("-", "+"), "a+b+c");
    // Units 2 to 4 are b-c, so the hyphen at 1 stays and the one at 3 goes.
    EXPECT_EQ(ns("a-b-c")->ReplaceAll("-", "", 0, NSMakeRange(2, 3)), "a-bc");
    EXPECT_THROW(ns("a-b-c")->ReplaceAll("-", "", 0, NSMakeRange(2, 9)), objc::ObjCException);

    EXPECT_EQ(ns("  ab  ")->Trim(NSCharacterSet::WhitespaceCharacterSet())->StringValue(), "ab");
    // No set to trim by gives null and not the untrimmed text.
    EXPECT_EQ(ns("  ab  ")->Trim(nullptr), nullptr);
    EXPECT_EQ(ns("  ab  ")->Trim(New<NSCharacterSet>()), nullptr);
}

TEST(NSStringSearch, NormalizationForms) {
    auto composed = ns("\xC3\xA9");
    auto decomposed = composed->decomposedStringWithCanonicalMapping();
    // The letter splits into e and the mark U+0301, two units, and the canonical composition joins
    // them into one again.
    ASSERT_EQ(decomposed->Len(), 2u);
    EXPECT_EQ(decomposed->Chars(NSMakeRange(0, 2)).ToUTF8(), "e\xCC\x81");
    EXPECT_EQ(decomposed->precomposedStringWithCanonicalMapping()->Len(), 1u);
    EXPECT_EQ(ns("\xEF\xAC\x81")->decomposedStringWithCompatibilityMapping()->StringValue(), "fi");  // the fi ligature
    EXPECT_EQ(ns("\xEF\xAC\x81")->precomposedStringWithCompatibilityMapping()->StringValue(), "fi");

    auto plain = ns("abc");
    auto first = plain->precomposedStringWithCanonicalMapping();
    auto second = plain->precomposedStringWithCanonicalMapping();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->StringValue(), "abc");
}

// A wrapper of the UTF-16 units, lone surrogates kept.
Ref<NSString> units(const std::u16string& text) { return New<NSString>(objc::newNSString(text).take(), true); }

TEST(NSStringSearch, FindsAndComparesAnswerAsTheCFunctionsDo) {
    constexpr uint32_t kLiteral = 2;
    // The pair starts at unit 1. Searching from the back must answer its start, not the trailing
    // half at 2.
    EXPECT_EQ(units(u"ı𐐨")->Instr(String("𐐨"), kBackwards), 1u);
    EXPECT_EQ(units(u"x😀")->Instr(String("😀"), kBackwards), 1u);
    // An é matches e with U+0301 as its canonical equal, but a bare e does not match inside é,
    // with or without the literal option.
    EXPECT_EQ(units(u"e\u0301")->Instr(String("é")), 0u);
    EXPECT_EQ(units(u"xé")->Instr(String("e")), 2147483647u);
    EXPECT_EQ(units(u"xé")->Instr(String("e"), kLiteral), 2147483647u);
    EXPECT_EQ(units(u"e\u0301")->Compare(ns("e"), 0, NSMakeRange(0, 1), nullptr), 0);
    EXPECT_EQ(units(u"é")->Compare(units(u"e\u0301")), 0);
    // Units 2, 3 and 4 are replaced; matches outside the range stay although they touch it.
    EXPECT_EQ(ns("eeeeee")->ReplaceAll("e", "E", 0, NSMakeRange(2, 3)), "eeEEEe");
    // The first e with its mark counts as é and is replaced; the second, bare, is left.
    EXPECT_EQ(units(u"e\u0301 e")->ReplaceAll("é", "x"), "x e");
    EXPECT_EQ(ns("abcabc")->ReplaceAll("B", "-", kCaseInsensitive | kBackwards, NSMakeRange(0, 6)), "a-ca-c");
}

TEST(NSStringSearch, ReplacingEveryMatchAnswersAsReplacingEachFromTheBack) {
    // Each match the search finds, replaced one by one from the last, in every sub-range under every option set.
    const std::u16string texts[] = {u"a\r\nÉe\u0301\r\n", u"한국 하나 \u1112\u1161", u"x😀ｘ😀ß1", u"ss\u0301Sß"};
    const char* needles[] = {"\r\n", "é", "x", "하", "ss"};
    const uint32_t flags[] = {1, 2, 4, 8, 64, 128, 256};
    int wrong = 0, cases = 0;
    for (const std::u16string& text : texts) {
        const Ref<NSString> native = units(text);
        for (const char* needle : needles)
            for (uint32_t bits = 0; bits < 128; ++bits) {
                // Bit i of bits switches on flags[i], so 128 values cover each combination of the
                // seven flags: 17 is 1 + 16 and gives 1 | 64 = 65.
                uint32_t options = 0;
                for (std::size_t i = 0; i < std::size(flags); ++i)
                    if (bits & (1u << i)) options |= flags[i];
                const gnustep::StringSearch search(objc::toCharacters(needle), options);
                // Both loops include their upper bound, so empty ranges and a range that starts at
                // the end are tried as well.
                for (std::size_t location = 0; location <= text.size(); ++location)
                    for (std::size_t length = 0; location + length <= text.size(); ++length) {
                        // Locations are relative to the piece searched. Sorting them from the last
                        // to the first keeps earlier locations valid while a match of another
                        // length than + is replaced.
                        auto matches = search.AllIn(std::u16string_view(text).substr(location, length));
                        std::sort(matches.begin(), matches.end(),
                                  [](const auto& x, const auto& y) { return x.location > y.location; });
                        std::u16string expected = text;
                        for (const auto& match : matches) expected.replace(location + match.location, match.length, u"+");
                        ++cases;
                        const String answer = native->ReplaceAll(needle, "+", options, NSMakeRange(location, length));
                        // The counter goes up on a mismatch alone, thanks to the short circuit,
                        // and after ten reports further ones are counted in silence.
                        if (answer.Bytes() != objc::utf8OfCharacters(expected) && ++wrong <= 10)
                            ADD_FAILURE() << needle << " options " << options << " at " << location << "," << length;
                    }
            }
    }
    EXPECT_EQ(wrong, 0) << "of " << cases;
}

// A syllable with a final consonant begins with the same parts as one without: U+1112 U+1161 opens
// both 하 and 한. A match on 하 must not tear 한, composed or spelled in parts.
TEST(NSStringSearch, ReplacingAndFindingKeepHangulSyllablesWhole) {
    EXPECT_EQ(units(u"한국 하나")->ReplaceAll("하", "X"), "한국 X나");
    EXPECT_EQ(units(u"\u1112\u1161\u11AB국 하나")->ReplaceAll("하", "X"), "\u1112\u1161\u11AB국 X나");
    EXPECT_EQ(units(u"한국어")->Instr(String("하")), 2147483647u);
    EXPECT_EQ(units(u"한국어")->Instr(String("한")), 0u);
}

TEST(NSStringSearch, ANeedleThatBeginsWithAMarkIsFoundWhereItStands) {
    constexpr uint32_t kLiteral = 2, kDiacriticInsensitive = 128;
    // With marks ignored, the needle's leading U+0323 could be skipped and the match start at unit
    // 1; the expected answer is 0, where the mark itself stands.
    for (uint32_t options : {kDiacriticInsensitive, kDiacriticInsensitive | kLiteral,
                             kDiacriticInsensitive | kLiteral | kCaseInsensitive | kBackwards})
        EXPECT_EQ(units(u"\u0323\u30AC0")->Instr(String("\u0323\u30AC"), options), 0u) << options;
    EXPECT_EQ(units(u"e\u0323\u30AC")->Instr(String("\u0323\u30AC"), kDiacriticInsensitive | kLiteral), 1u);
    // The text carries U+0301 instead of the needle's mark, so the match starts at U+30AC, unit 2.
    EXPECT_EQ(units(u"e\u0301\u30AC")->Instr(String("\u0323\u30AC"), kDiacriticInsensitive | kLiteral), 2u);
}

TEST(NSStringSearch, PrefixesAndSuffixesKeepSurrogatePairsWhole) {
    constexpr uint32_t kDiacriticInsensitive = 128;
    // The match is E at 1, without the variation selector before it.
    EXPECT_EQ(units(u"\uFE0FEI\u1E9E")->Instr(String("E"), kBackwards | kDiacriticInsensitive), 1u);
    // Each needle is half of a pair in the text, so equal units are not enough.
    EXPECT_FALSE(units(u".\xD835\xDC00")->HasSuffix(units(u"\xDC00")));
    EXPECT_FALSE(units(u"\xD83C\xDDEB\xD83C\xDDF7")->HasPrefix(units(u"\xD83C")));
    // Every prefix and suffix of a text with pairs: one that ends or begins inside a pair is none.
    const std::u16string text = u"a😀b𐐀";
    for (std::size_t cut = 1; cut < text.size(); ++cut) {
        // With units a, D83D, DE00, b, D801, DC00 the cuts at 2 and 5 fall inside a pair; at those
        // neither prefix nor suffix may match.
        const bool insidePair = U16_IS_LEAD(text[cut - 1]) && U16_IS_TRAIL(text[cut]);
        EXPECT_EQ(units(text)->HasPrefix(units(text.substr(0, cut))), !insidePair) << cut;
        EXPECT_EQ(units(text)->HasSuffix(units(text.substr(cut))), !insidePair) << cut;
    }
    EXPECT_TRUE(units(text)->HasPrefix(units(text)));
    EXPECT_TRUE(units(text)->HasSuffix(units(text)));
}

TEST(NSStringSearch, NumericComparesAreATotalOrderInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        const std::u16string texts[] = {u"١١", u"١b", u"9", u"file10", u"File2", u"٩", u"b"};
        std::string wrong;
        for (const auto& a : texts)
            for (const auto& b : texts)
                for (const auto& c : texts) {
                    // Neither lambda captures, so the unary plus in the loop below turns both into
                    // one function pointer type and they fit one list.
                    auto numeric = [](const std::u16string& x, const std::u16string& y) {
                        return units(x)->Compare(units(y), kNumeric);
                    };
                    auto standard = [](const std::u16string& x, const std::u16string& y) {
                        return units(x)->CompareLocalizedStandard(units(y));
                    };
                    // Transitivity: if a is not after b and b not after c, a must not be after c.
                    for (auto order : {+numeric, +standard})
                        if (order(a, b) <= 0 && order(b, c) <= 0 && order(a, c) > 0)
                            wrong += objc::utf8OfCharacters(a + u" " + b + u" " + c) + " out of order\n";
                }
        // The Arabic-Indic digits read 11, which is more than 9.
        if (units(u"١١")->Compare(units(u"9"), kNumeric) != 1) wrong += "١١ before 9\n";
        // Hands back the mismatches as text, empty if there are none.
        return wrong;
    });
}

// A forced order answers non-equal for texts the options take for equal whose units differ, with the order
// reversed when the two change places, on every road; identical texts stay equal. Without a locale the units
// decide.
TEST(NSStringSearch, ForcedOrderingOrdersEquivalentTextsThatDiffer) {
    auto english = New<Cocoa::NSLocale>(String("en_US"));
    constexpr uint32_t kNonliteral = 16, kCFNumeric = 64, kDiacriticInsensitive = 128, kWidthInsensitive = 256,
                       kForced = 512;
    struct Case {
        std::u16string a, b;
        uint32_t cfOptions;  // CF's flags: literal unless kNonliteral
    };
    const Case cases[] = {{u"aaa", u"AAA", kCaseInsensitive | kForced},
                          {u"\u00E9", u"e\u0301", kNonliteral | kForced},
                          {u"\uFF21", u"A", kWidthInsensitive | kForced},
                          {u"\u00E9", u"e", kDiacriticInsensitive | kForced},
                          {u"\u00E9", u"E", kCaseInsensitive | kDiacriticInsensitive | kNonliteral | kForced},
                          {u"file01", u"file1", kCFNumeric | kForced},
                          {u"abc", u"abc", kCaseInsensitive | kForced},
                          {u"aaa", u"AAA", kCaseInsensitive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(objc::utf8OfCharacters(c.a) + " " + objc::utf8OfCharacters(c.b) + " " + std::to_string(c.cfOptions));
        // Foundation and CF state literalness the opposite way: CF sets 16 for nonliteral,
        // Foundation 2 for literal. So 513 becomes 515, and 528 becomes 512.
        const uint32_t options = (c.cfOptions & ~kNonliteral) | (c.cfOptions & kNonliteral ? 0 : 2);
        const bool forced = (c.cfOptions & kForced) && c.a != c.b;
        // The units decide by value: aaa against AAA gives 1, as 0x61 is above 0x41, and file01
        // against file1 gives -1.
        const int expected = forced ? (c.a < c.b ? -1 : 1) : 0;
        auto answers = [&](const std::u16string& x, const std::u16string& y) {
            auto a = units(x), b = units(y);
            // NSString and CFString are toll-free bridged, so the native pointer serves for both;
            // the cast goes through void because the two types are unrelated to the compiler.
            auto cf = [](const Ref<NSString>& s) { return static_cast<CFStringRef>(static_cast<const void*>(s->id())); };
            const uint32_t length = a->Len();
            // The place in this list matters: the loop below treats the last entry, the one with a
            // locale, apart from the others.
            return std::vector<int>{
                CFStringCompareWithOptions(cf(a), cf(b), CFRangeMake(0, length), c.cfOptions),
                CFStringCompare(cf(a), cf(b), c.cfOptions),
                a->Compare(b, options),
                a->Compare(b, options, NSMakeRange(0, length), nullptr),
                a->Compare(b, options, NSMakeRange(0, length), english)};
        };
        const std::vector<int> there = answers(c.a, c.b), back = answers(c.b, c.a);
        for (std::size_t road = 0; road < there.size(); ++road) {
            SCOPED_TRACE(road);
            EXPECT_EQ(there[road], -back[road]);
            if (road + 1 < there.size()) EXPECT_EQ(there[road], expected);
            else EXPECT_EQ(there[road] != 0, forced);  // the locale orders by its own collation
        }
    }
}

TEST(NSStringSearch, ARangeOutsideTheTextIsRefusedBeforeItIsSent) {
    constexpr uint32_t kLiteral = 2;
    // The text has 6 units. In the first two pairs the sum wraps around to 0 and 5, which would
    // pass a check of location + length alone; the third ends at 7 and the fourth starts past the
    // end though it is empty.
    const std::pair<objc::NSUInteger, objc::NSUInteger> bad[] = {
        {objc::NSUInteger(-1), 1}, {objc::NSUInteger(-5), 10}, {2, 5}, {7, 0}};
    for (const auto& [location, length] : bad) {
        const Cocoa::NSRange range{location, length};
        SCOPED_TRACE(std::to_string(location) + "," + std::to_string(length));
        auto text = ns("eeeeee");
        EXPECT_THROW(text->ReplaceAll("e", "E", 0, range), objc::ObjCException);
        EXPECT_THROW(text->ReplaceAll("e", "E", kLiteral, range), objc::ObjCException);
        EXPECT_THROW(text->Compare(ns("e"), 0, range, nullptr), objc::ObjCException);
        EXPECT_THROW(text->Compare(ns("e"), 0, range, New<Cocoa::NSLocale>(String("en_US"))), objc::ObjCException);
        EXPECT_THROW(text->Chars(range), objc::ObjCException);
        EXPECT_THROW(text->Mid(range), objc::ObjCException);
        // The refused edits must leave this text whole.
        auto mutableText = New<Cocoa::NSMutableString>(String("eeeeee"));
        EXPECT_THROW(mutableText->Delete(range), objc::ObjCException);
        EXPECT_THROW(mutableText->Replace(range, "x"), objc::ObjCException);
        EXPECT_EQ(mutableText->StringValue(), "eeeeee");
    }
}

}  // namespace
