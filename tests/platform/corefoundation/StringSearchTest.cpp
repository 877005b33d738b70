/*
 * Holds string finds and compares to three kinds of expectation, with ranges in UTF-16 units
 * counted from the start of the whole text. Tables of cases name the range or order outright. For
 * the sweeps, icuTransform folds a text and oracleFind searches the result and maps the match
 * back, without calling the find under test; mismatches are counted, the first 20 are written out
 * and the test fails once at its end. The random tests have no expected answers: they check ranges
 * and signs against each other, and hand a found range back to compare. Their fixed seeds repeat
 * the same texts in each run.
 */
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/objc/Send.h"
#include "tests/platform/corefoundation/SearchCalls.h"

// Finds and compares under every option: the documented cases per option, an oracle that applies ICU's normal
// forms and foldings to whole texts and searches them unit by unit, and invariants over seeded random texts.

namespace {

using namespace search_calls;
using CoreFoundation::Owned;

Range whole(const std::u16string& text) { return {0, static_cast<CFIndex>(text.size())}; }

// One find and its answer. No value in `range` means the whole text, while no value in `expected`
// means that nothing may be found.
struct FindCase {
    std::u16string text, needle;
    std::optional<Range> range;  // the whole text when none
    CFStringCompareFlags options;
    std::optional<Range> expected;
};

// Compares the printed forms of the two ranges, so a failure shows them readably, and goes on to
// the remaining cases after one fails.
void expectFinds(const std::vector<FindCase>& cases) {
    for (const FindCase& c : cases)
        EXPECT_EQ(shown(find(c.text, c.needle, c.range.value_or(whole(c.text)), c.options)), shown(c.expected))
            << shown(c.needle) << " in " << shown(c.text) << " options " << c.options;
}

// A character beyond the basic plane takes two units, so the match in "x😀" is {1, 2}: it starts on
// the lead half and holds both. In the last case both characters of the text equal the needle once
// case is folded, and searching backwards picks the one at unit 2.
TEST(StringSearch, BackwardsFindsCharactersBeyondTheBasicPlane) {
    expectFinds({{u"x😀", u"😀", Range{0, 3}, kBackwards | kNonliteral, Range{1, 2}},
                 {u"😀", u"😀", Range{0, 2}, kBackwards | kNonliteral, Range{0, 2}},
                 {u"ı𐐨", u"𐐨", std::nullopt, kBackwards, Range{1, 2}},
                 {u"𐐨𐐨", u"𐐀", std::nullopt, kBackwards | kCaseless | kNonliteral, Range{2, 2}}});
}

TEST(StringSearch, NonliteralMeansCanonicalEquivalence) {
    expectFinds({{u"e\u0301", u"é", std::nullopt, kNonliteral, Range{0, 2}},
                 {u"éc", u"e\u0301c", std::nullopt, kNonliteral, Range{0, 2}},
                 {u"xé", u"e", std::nullopt, kNonliteral, std::nullopt},
                 {u"xe\u0301", u"e", std::nullopt, kNonliteral, std::nullopt},
                 {u"e\u0301", u"e", std::nullopt, 0, Range{0, 1}},
                 {u"ẹ\u0301", u"é\u0323", std::nullopt, kNonliteral, Range{0, 2}}});
    // A compare sees only its range: {0, 1} leaves the mark out, so the bare "e" is equal here
    // although a nonliteral find rejects it in the same text.
    EXPECT_EQ(compare(u"e\u0301", {0, 1}, u"e", kNonliteral), 0);
    EXPECT_EQ(compare(u"abce\u0301e", {3, 2}, u"é", kNonliteral), 0);
    EXPECT_EQ(compare(u"é", u"e\u0301", kNonliteral), 0);
    EXPECT_NE(compare(u"é", u"e\u0301", 0), 0);
}

TEST(StringSearch, DiacriticAndWidthInsensitiveOptionsTakeEffect) {
    EXPECT_EQ(compare(u"ö", u"o", kNonliteral | kDiacritics), 0);
    EXPECT_EQ(compare(u"ａ", u"a", kNonliteral | kWidth), 0);
    EXPECT_EQ(compare(u"ｶ", u"カ", kWidth), 0);
    expectFinds({{u"ＡＢＣ", u"ABC", std::nullopt, kWidth, Range{0, 3}},
                 {u"abcabc", u"b", std::nullopt, kBackwards | kNonliteral | kDiacritics, Range{4, 1}},
                 {u"abcab", u"b", std::nullopt, kAnchored | kBackwards | kNonliteral | kDiacritics, Range{4, 1}},
                 {u"xe\u0301", u"E", std::nullopt, kCaseless | kDiacritics, Range{1, 2}},
                 {u"Köln", u"kol", std::nullopt, kCaseless | kDiacritics, Range{0, 3}}});
}

TEST(StringSearch, TheRangeAloneIsSearched) {
    expectFinds({{u"a\u0301bc", u"b", Range{1, 3}, kNonliteral, Range{2, 1}},
                 {u"ab\xDE00", u"b", Range{0, 2}, kNonliteral, Range{1, 1}},
                 {u"ab\u0301", u"b", Range{0, 2}, kNonliteral, Range{1, 1}},
                 {u"x😀", u"\xD83D", Range{0, 2}, 0, Range{1, 1}},
                 {u"x😀", u"\xD83D", Range{0, 3}, 0, std::nullopt}});
}

// A run of digits counts as one number: "a2b" comes before "a10" because 2 < 10 decides before the
// "b" is reached, and "file010" equals "file10" because leading zeros add nothing. Without the
// option "11" comes before "9", as the first units already differ.
TEST(StringSearch, NumericallyComparesDigitRunsByValueWithOrWithoutNonliteral) {
    struct Case {
        std::u16string a, b;
        CFStringCompareFlags options;
        int expected;
    };
    for (const Case& c : {Case{u"11", u"9", kNumerically, 1}, Case{u"file10", u"file2", kNumerically, 1},
                          Case{u"File10", u"file2", kNumerically | kCaseless, 1},
                          Case{u"file010", u"file10", kNumerically, 0}, Case{u"a2b", u"a10", kNumerically, -1},
                          Case{u"11", u"9", kNumerically | kNonliteral, 1}, Case{u"11", u"9", 0, -1}}) {
        EXPECT_EQ(compare(c.a, c.b, c.options), c.expected) << shown(c.a) << " " << shown(c.b) << " " << c.options;
        // Swapping the texts must negate the answer, and a case that expects 0 must give 0 both
        // ways.
        EXPECT_EQ(compare(c.b, c.a, c.options), -c.expected) << shown(c.b) << " " << shown(c.a) << " " << c.options;
    }
}

// Digits of different scripts have to mix within one order: a run written in one script equals the
// same value in another, and "١b" is the number 1 followed by a letter, so it comes before "9".
TEST(StringSearch, DigitsOfEveryScriptCompareByValueInATotalOrder) {
    const std::u16string texts[] = {u"١١", u"١b", u"9", u"10", u"٩", u"b", u"١٠", u"a1", u"a١", u"a۲", u"𝟗", u"०"};
    for (CFStringCompareFlags options : {kNumerically, kNumerically | kNonliteral, kNumerically | kCaseless}) {
        EXPECT_EQ(compare(u"١١", u"9", options), 1);
        EXPECT_EQ(compare(u"١b", u"9", options), -1);
        EXPECT_EQ(compare(u"٩", u"9", options), 0);
        // Walks all 12 × 12 × 12 triples, a text paired with itself included; there the sign check
        // can hold only if the compare gives 0.
        for (const auto& a : texts)
            for (const auto& b : texts)
                for (const auto& c : texts) {
                    int ab = compare(a, b, options), bc = compare(b, c, options), ac = compare(a, c, options);
                    ASSERT_EQ(ab, -compare(b, a, options)) << shown(a) << " " << shown(b);
                    // Only triples already in order say something about a and c. The loops also
                    // visit the other arrangements of the same three texts, so skipping here loses
                    // no check.
                    if (ab <= 0 && bc <= 0) {
                        ASSERT_LE(ac, 0) << shown(a) << " " << shown(b) << " " << shown(c);
                    }
                }
    }
}

// The oracle: ICU's normal forms and foldings applied to a whole text.
std::u16string icuTransform(const std::u16string& text, CFStringCompareFlags options) {
    // Shared by the ICU calls below. They return at once when it already holds a failure, so the
    // single check at the end reports an error from any step.
    UErrorCode status = U_ZERO_ERROR;
    std::u16string units = text;
    auto normalize = [&](const UNormalizer2* normalizer) {
        // Four units for each unit is the most that canonical decomposition needs, and the extra
        // 16 keep the buffer from being empty for an empty text.
        std::vector<UChar> out(units.size() * 4 + 16);
        int32_t length = unorm2_normalize(normalizer, reinterpret_cast<const UChar*>(units.data()),
                                          static_cast<int32_t>(units.size()), out.data(),
                                          static_cast<int32_t>(out.size()), &status);
        units.assign(reinterpret_cast<const char16_t*>(out.data()), static_cast<std::size_t>(length));
    };
    if (options & kWidth) {
        // Limits compatibility decomposition to characters of the wide and narrow types, so a
        // ligature such as "ﬀ" is left as it is. The filtered normalizer refers to this set
        // instead of copying it, so the set must live as long; both are statics, set up once even
        // when two threads arrive together.
        static USet* widths = uset_openPattern(u"[[:dt=Wide:][:dt=Narrow:]]", -1, &status);
        static UNormalizer2* widthFolding = unorm2_openFiltered(unorm2_getNFKDInstance(&status), widths, &status);
        normalize(widthFolding);
    }
    // Ignoring diacritics needs decomposition too: "ö" holds no separate mark to drop until it has
    // become "o" and U+0308.
    const bool decompose = (options & kNonliteral) || (options & kDiacritics);
    if (decompose) normalize(unorm2_getNFDInstance(&status));
    if (options & kCaseless) {
        // Full case folding can lengthen a text, at most to three units for one, as "ﬃ" becomes
        // "ffi".
        std::vector<UChar> out(units.size() * 3 + 16);
        int32_t length = u_strFoldCase(out.data(), static_cast<int32_t>(out.size()),
                                       reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                                       U_FOLD_CASE_DEFAULT, &status);
        units.assign(reinterpret_cast<const char16_t*>(out.data()), static_cast<std::size_t>(length));
        // Folding may leave text that is no longer in decomposed form, so it is normalized once
        // more before marks are dropped or units compared.
        if (decompose) normalize(unorm2_getNFDInstance(&status));
    }
    // Runs last, when the marks stand alone. Only nonspacing marks go; spacing and enclosing marks
    // stay. Reading by code point keeps or drops a surrogate pair as a whole.
    if (options & kDiacritics) {
        std::u16string kept;
        for (int32_t at = 0, length = static_cast<int32_t>(units.size()); at < length;) {
            const int32_t start = at;
            UChar32 c;
            U16_NEXT(units.data(), at, length, c);
            if (u_charType(c) != U_NON_SPACING_MARK) kept.append(units, start, at - start);
        }
        units = kept;
    }
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return units;
}

// Gives the whole character even when `at` is the trail half of a pair, and a lone surrogate as
// itself. `at` must lie inside the text.
UChar32 codePointAt(const std::u16string& units, std::size_t at) {
    UChar32 c;
    U16_GET(units.data(), 0, static_cast<int32_t>(at), static_cast<int32_t>(units.size()), c);
    return c;
}

// True when [at, end) begins or ends between the two halves of a surrogate pair. It reads the unit
// before `end`, so the stretch should not be empty.
bool cutsPair(const std::u16string& units, std::size_t at, std::size_t end) {
    return (at > 0 && U16_IS_LEAD(units[at - 1]) && U16_IS_TRAIL(units[at])) ||
           (end < units.size() && U16_IS_LEAD(units[end - 1]) && U16_IS_TRAIL(units[end]));
}

// The match searched unit by unit in the whole transformed range, mapped back by the lengths of the
// transformed prefixes that are prefixes of the whole: a unit belongs to the characters between two such.
// What folds to nothing belongs to the match before it; before a match, only to one anchored at the start.
std::optional<Range> oracleFind(const std::u16string& text, const std::u16string& needle, Range range,
                                CFStringCompareFlags options) {
    // Cutting the range out first keeps a mark or half pair beyond its ends from taking part in
    // the folding.
    const std::u16string in(text, range.location, range.length);
    const std::u16string folded = icuTransform(in, options), target = icuTransform(needle, options);
    const std::size_t n = target.size();
    // A needle may be empty from the start or fold to nothing, as a lone mark does when diacritics
    // are ignored; neither is found.
    if (n == 0 || n > folded.size()) return std::nullopt;
    std::vector<std::pair<std::size_t, std::size_t>> cuts;  // (original units, transformed units)
    for (int32_t at = 0, length = static_cast<int32_t>(in.size());;) {
        std::u16string prefix = icuTransform(in.substr(0, at), options);
        if (folded.compare(0, prefix.size(), prefix) == 0) cuts.emplace_back(at, prefix.size());
        if (at == length) break;
        U16_FWD_1(in.data(), at, length);
    }
    const bool anchoredAtStart = (options & kAnchored) && !(options & kBackwards);
    auto origin = [&](std::size_t unit) {
        std::size_t from = 0, to = in.size(), reached = folded.size() + 1;
        for (const auto& [original, transformed] : cuts)
            if (transformed <= unit && (transformed > 0 || !anchoredAtStart)) from = original;
        for (const auto& [original, transformed] : cuts)
            if (transformed > unit && transformed <= reached) reached = transformed, to = original;
        return std::pair(from, to);
    };
    std::optional<std::size_t> at;
    for (std::size_t p = 0; p + n <= folded.size(); ++p) {
        if (folded.compare(p, n, target) != 0 || cutsPair(folded, p, p + n)) continue;
        // A mark after the match belongs to its last character, so a nonliteral match there would
        // hold only part of that character.
        if ((options & kNonliteral) && p + n < folded.size() && (U_GET_GC_MASK(codePointAt(folded, p + n)) & U_GC_M_MASK))
            continue;
        // The anchor is tested in transformed units: the match must begin at 0, or end at the last
        // unit when searching backwards.
        if ((options & kAnchored) && p != ((options & kBackwards) ? folded.size() - n : 0)) continue;
        at = p;
        // Forwards the first match is the answer; backwards the loop runs on, and the last one
        // stays in `at`.
        if (!(options & kBackwards)) break;
    }
    if (!at) return std::nullopt;
    // Starts from an inverted range, so the first unit sets both ends and later ones can only
    // widen it. A match that covers part of a character's folding thereby takes in the whole
    // character.
    std::size_t from = in.size(), to = 0;
    for (std::size_t unit = *at; unit < *at + n; ++unit) {
        auto [f, t] = origin(unit);
        from = std::min(from, f), to = std::max(to, t);
    }
    return Range{range.location + static_cast<CFIndex>(from), static_cast<CFIndex>(to - from)};
}

// Tries each range of each text, empty ones and ones that split a pair or part a letter from its
// mark included, since the ends are where folding and mapping back are most easily wrong.
TEST(StringSearch, EachOptionFindsAsICUsWholeTextFormsDo) {
    const std::u16string texts[] = {u"e\u0301té", u"Ｃafé ｶﾞ", u"ÖL öl", u"x𐐨y𐐀", u"ạ\u0301a\u0323\u0301",
                                    u"ＡＢＣabc", u"\u0301ab\u0308", u"ǅz Σσ"};
    const std::u16string needles[] = {u"é", u"e", u"E\u0301", u"O", u"ö", u"ａ", u"C", u"ｶ", u"カ", u"𐐀", u"á",
                                      u"ȧ", u"b", u"z"};
    const CFStringCompareFlags each[] = {kNonliteral, kCaseless, kDiacritics, kWidth, kCaseless | kNonliteral,
                                         kCaseless | kDiacritics | kWidth};
    std::ostringstream wrong;
    int mismatches = 0, cases = 0;
    for (const auto& text : texts)
        for (const auto& needle : needles)
            for (CFIndex location = 0; location <= static_cast<CFIndex>(text.size()); ++location)
                for (CFIndex length = 0; location + length <= static_cast<CFIndex>(text.size()); ++length)
                    for (CFStringCompareFlags option : each)
                        for (CFStringCompareFlags direction : {CFStringCompareFlags{0}, kBackwards, kAnchored,
                                                               kAnchored | kBackwards}) {
                            ++cases;
                            const Range range{location, length};
                            auto expected = oracleFind(text, needle, range, option | direction);
                            auto answer = find(text, needle, range, option | direction);
                            // The count goes up for each mismatch, while only the first 20 are
                            // written.
                            if (answer != expected && ++mismatches <= 20)
                                wrong << shown(needle) << " in " << shown(text) << " " << shown(range) << " options "
                                      << (option | direction) << ": " << shown(answer) << ", expected "
                                      << shown(expected) << "\n";
                        }
    EXPECT_EQ(mismatches, 0) << "of " << cases << " finds:\n" << wrong.str();
}

// Anchored finds at each start of texts whose first characters a long text folds through the thread's cache,
// as the oracle finds them in the text's first words alone; the mismatches are written to `wrong`.
int anchoredMismatchesInLongTexts(std::ostringstream& wrong) {
    const std::u16string texts[] = {u"e\u0301té", u"Ｃafé ｶﾞ", u"ÖL öl", u"x𐐨y𐐀", u"ạ\u0301a\u0323\u0301",
                                    u"ＡＢＣabc", u"\u0301ab\u0308", u"ǅz Σσ", u"\u212Aelvin ſ", u"ﬀ",
                                    u"Ss İi\u0307日𐐨\u0301한국", u"\u0301\u0323x", u"\U0002F800x",
                                    u"\U0001D167x", u"\u1B44\u093Cx"};
    const std::u16string needles[] = {u"é", u"e", u"E\u0301", u"O", u"ö", u"ａ", u"C", u"ｶ", u"カ", u"𐐀", u"á",
                                      u"ȧ", u"b", u"z", u"kel", u"s", u"ff", u"ǆ", u"ß", u"ss", u"İ", u"i\u0307",
                                      u"日", u"𐐨", u"한", u"\u0323\u0301x", u"\u4E3D", u"\u093C\u1B44x"};
    const CFStringCompareFlags each[] = {kNonliteral, kCaseless, kDiacritics, kWidth, kCaseless | kNonliteral,
                                         kCaseless | kDiacritics | kWidth};
    int mismatches = 0;
    for (const auto& text : texts)
        for (CFIndex start = 0; start < static_cast<CFIndex>(text.size()); ++start) {
            // A start on a trail half would split a pair, so it is passed over.
            if (U16_IS_TRAIL(text[static_cast<std::size_t>(start)])) continue;
            // No needle holds a space, so the one after the words stops a match from running on
            // into the x's. That is why the short text and the long one must give the same
            // anchored answer.
            const std::u16string words = text.substr(static_cast<std::size_t>(start)) + u" ",
                                 longText = words + std::u16string(5000, u'x');
            for (const auto& needle : needles)
                for (CFStringCompareFlags option : each) {
                    // The oracle transforms each prefix anew, so its work grows steeply with
                    // length; it is given only the words.
                    auto expected = oracleFind(words, needle, Range{0, static_cast<CFIndex>(words.size())},
                                               option | kAnchored);
                    auto answer = find(longText, needle, Range{0, static_cast<CFIndex>(longText.size())},
                                       option | kAnchored);
                    if (answer != expected && ++mismatches <= 20)
                        wrong << shown(needle) << " in " << shown(words) << " options " << option << ": "
                              << shown(answer) << ", expected " << shown(expected) << "\n";
                }
        }
    return mismatches;
}

// Each thread keeps its own folds of a long text's characters and of the needle: a second thread finds as the
// first does, at the same time.
TEST(StringSearch, AnchoredFindsInALongTextAsICUsWholeTextFormsDo) {
    // Each thread writes to its own stream, and `elsewhere` is read only after the join, so the
    // two share no results while running.
    std::ostringstream wrong, wrongElsewhere;
    int elsewhere = 0;
    std::thread other([&] { elsewhere = anchoredMismatchesInLongTexts(wrongElsewhere); });
    EXPECT_EQ(anchoredMismatchesInLongTexts(wrong), 0) << wrong.str();
    other.join();
    EXPECT_EQ(elsewhere, 0) << "on another thread:\n" << wrongElsewhere.str();
}

// A needle folded for one find is folded again once its units change, whatever its first unit and length.
TEST(StringSearch, AMutatedNeedleIsFoldedAgain) {
    const Text text(u"Bxé" + std::u16string(5000, u'x'));
    // One needle object serves all the finds below, so its contents change while its identity does
    // not.
    const Owned<CFMutableStringRef> needle(CFStringCreateMutable(nullptr, 0));
    // The range {0, 5003} is the whole text: three units and then 5000 x's.
    auto anchored = [&](CFStringCompareFlags options) {
        CFRange found{-1, -1};
        return CFStringFindWithOptions(text.ref(), needle.get(), CFRangeMake(0, 5003), options | kAnchored, &found)
                   ? std::optional<Range>(Range{found.location, found.length})
                   : std::nullopt;
    };
    auto set = [&](const std::u16string& units) {
        objc::send(static_cast<objc::Id>(static_cast<void*>(needle.get())), "setString:", Text(units).native.get());
    };
    // Each step changes the needle in a way that a stale fold would show. "By" has the length of
    // "bx" but never matches; "Bxe" matches only when diacritics are ignored; "BXÉ" keeps the
    // first unit and length of "Bxe" but matches only when case is ignored, because its "X"
    // differs from "x".
    for (CFStringCompareFlags options : {kCaseless, kCaseless | kNonliteral, kDiacritics | kNonliteral}) {
        const bool caseless = options & kCaseless;
        set(u"bx");
        EXPECT_EQ(anchored(options), caseless ? std::optional<Range>(Range{0, 2}) : std::nullopt) << options;
        set(u"By");
        EXPECT_EQ(anchored(options), std::nullopt) << options;
        set(u"Bxe");
        EXPECT_EQ(anchored(options), (options & kDiacritics) ? std::optional<Range>(Range{0, 3}) : std::nullopt)
            << options;
        set(u"BXÉ");
        EXPECT_EQ(anchored(options), caseless ? std::optional<Range>(Range{0, 3}) : std::nullopt) << options;
    }
}

// Random texts of letters, marks, digits of several scripts, wide letters and pairs; no character folds
// into more than one, so a match holds whole characters and its text equals the needle.
std::u16string randomText(uint32_t& seed, int pieces) {
    // The seed is passed by reference, so successive calls continue one sequence. `pieces` counts
    // entries, not units: a pair such as "𐐨" adds two.
    static const std::u16string alphabet[] = {u"a", u"A", u"e", u"é", u"\u0301", u"\u0323", u"ö", u"O", u"ａ",
                                              u"Ａ", u"1", u"2", u"١", u"٢", u"०", u"𐐨", u"𐐀", u"σ", u"ｶ", u"z"};
    std::u16string text;
    for (int i = 0; i < pieces; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits because the low bits of such a generator repeat after a few steps.
        text += alphabet[(seed >> 16) % std::size(alphabet)];
    }
    return text;
}

// Bit i switches on flags[i], so counting from 0 to 127 gives each combination of the seven flags
// once: 5, binary 101, is kCaseless | kAnchored.
CFStringCompareFlags optionsOf(uint32_t bits) {
    const CFStringCompareFlags flags[] = {kCaseless, kBackwards, kAnchored, kNonliteral, kNumerically, kDiacritics,
                                          kWidth};
    CFStringCompareFlags options = 0;
    for (std::size_t i = 0; i < std::size(flags); ++i)
        if (bits & (1u << i)) options |= flags[i];
    return options;
}

TEST(StringSearch, FoundRangesLieInTheSearchedRangeAndHoldTheNeedle) {
    uint32_t seed = 63;
    for (uint32_t bits = 0; bits < 128; ++bits) {
        const CFStringCompareFlags options = optionsOf(bits);
        // Direction and anchor say where to search, not which texts are equal, so they are removed
        // before the found text is compared with the needle.
        const CFStringCompareFlags sameText = options & ~(kBackwards | kAnchored);
        for (int i = 0; i < 24; ++i) {
            std::u16string text = randomText(seed, 8), needle = randomText(seed, 1 + i % 2);
            if (needle[0] == u'\u0301' || needle[0] == u'\u0323') continue;  // a lone mark is found inside a character
            seed = seed * 1103515245u + 12345u;
            // The location may equal the text's size, and the length is limited to what remains,
            // so the range can be empty but never passes the end. It may still split a pair.
            const CFIndex location = (seed >> 16) % (text.size() + 1);
            const CFIndex length = (seed >> 8) % (text.size() - location + 1);
            auto found = find(text, needle, {location, length}, options);
            // Finding nothing is accepted here; matches that are missed show up in the comparison
            // with the oracle.
            if (!found) continue;
            SCOPED_TRACE(shown(needle) + " in " + shown(text) + " " + shown(Range{location, length}) + " options " +
                         std::to_string(options) + ": " + shown(found));
            EXPECT_GE(found->location, location);
            EXPECT_LE(found->location + found->length, location + length);
            EXPECT_FALSE(cutsPair(text, found->location, found->location + found->length));
            if (options & kAnchored) {
                if (options & kBackwards) EXPECT_EQ(found->location + found->length, location + length);
                else EXPECT_EQ(found->location, location);
            }
            // Find and compare must agree: what was found equals the needle under the same
            // foldings.
            EXPECT_EQ(compare(text, *found, needle, sameText), 0);
        }
    }
}

TEST(StringSearch, EveryCompareIsATotalOrder) {
    uint32_t seed = 2026;
    std::vector<std::u16string> texts;
    for (int i = 0; i < 14; ++i) texts.push_back(randomText(seed, 1 + i % 4));
    // The empty text has to take its place in the order as well.
    texts.push_back(u"");
    for (uint32_t bits = 0; bits < 128; ++bits) {
        const CFStringCompareFlags options = optionsOf(bits);
        if (options & (kBackwards | kAnchored)) continue;  // they do not take part in a compare
        // Each pair is compared once and the signs kept, so the loop over triples below only looks
        // them up.
        std::vector<std::vector<int>> order(texts.size(), std::vector<int>(texts.size()));
        for (std::size_t a = 0; a < texts.size(); ++a)
            for (std::size_t b = 0; b < texts.size(); ++b) order[a][b] = compare(texts[a], texts[b], options);
        for (std::size_t a = 0; a < texts.size(); ++a)
            for (std::size_t b = 0; b < texts.size(); ++b) {
                // For a text against itself this can hold only when the compare gives 0.
                ASSERT_EQ(order[a][b], -order[b][a]) << shown(texts[a]) << " " << shown(texts[b]) << " " << options;
                for (std::size_t c = 0; c < texts.size(); ++c)
                    if (order[a][b] <= 0 && order[b][c] <= 0) {
                        ASSERT_LE(order[a][c], 0) << shown(texts[a]) << " " << shown(texts[b]) << " "
                                                  << shown(texts[c]) << " " << options;
                    }
            }
    }
}

}  // namespace
