/*
 * Runs find and compare over sweeps of Unicode characters and over built strings, and holds the
 * answers against ones worked out through ICU or written out by hand. Folding, upper casing and
 * decomposition go through one buffer helper. The two range oracles transform text and needle,
 * search the plain units and map the hit back to the original ones, one by the character each
 * folded unit came from, the other by cuts at character boundaries. Answers go into a Tally, so a
 * mismatch doesn't stop a sweep, and each test ends by asserting that it counted none.
 */
#include <gtest/gtest.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "tests/platform/corefoundation/SearchCalls.h"

// Finds and compares over Unicode's own data, each against an oracle built on ICU: every character whose full
// case folding differs from its simple one and every special upper case, Hangul syllables of each shape with
// their jamo, every character with a canonical decomposition, and every nonspacing mark.

namespace {

using namespace search_calls;

// Gives the UTF-16 units of one code point: U+1F600 becomes the pair D83D DE00, while anything up
// to U+FFFF stays a single unit.
std::u16string of(UChar32 c) {
    std::u16string units;
    if (c > 0xFFFF) units = {static_cast<char16_t>(U16_LEAD(c)), static_cast<char16_t>(U16_TRAIL(c))};
    else units = {static_cast<char16_t>(c)};
    return units;
}

// Runs one ICU string function into a buffer sized beforehand. Four units out for each unit in is
// the most NFD needs (U+1F82 becomes four), and the 16 extra leave room for short input. A result
// that doesn't fit makes ICU set a failing status, which the check reports.
template <typename Convert>
std::u16string converted(const std::u16string& units, Convert convert) {
    std::vector<UChar> out(units.size() * 4 + 16);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = convert(reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                             out.data(), static_cast<int32_t>(out.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return std::u16string(reinterpret_cast<const char16_t*>(out.data()), static_cast<std::size_t>(length));
}

std::u16string fullFold(const std::u16string& units) {
    return converted(units, [](const UChar* in, int32_t length, UChar* out, int32_t room, UErrorCode* status) {
        return u_strFoldCase(out, room, in, length, U_FOLD_CASE_DEFAULT, status);
    });
}

// The string function applies the special casings that u_toupper can't, since that returns a
// single code point: ß becomes SS.
std::u16string fullUpper(const std::u16string& units) {
    return converted(units, [](const UChar* in, int32_t length, UChar* out, int32_t room, UErrorCode* status) {
        return u_strToUpper(out, room, in, length, "", status);
    });
}

// Decomposes canonically and sorts marks by combining class, so canonically equivalent strings
// come out unit for unit the same. ICU owns the normalizer instance, which must not be closed.
std::u16string nfd(const std::u16string& units) {
    return converted(units, [](const UChar* in, int32_t length, UChar* out, int32_t room, UErrorCode* status) {
        return unorm2_normalize(unorm2_getNFDInstance(status), in, length, out, room, status);
    });
}

// ICU promises only the sign of its result, so the sign is reduced to -1, 0 or 1, which can be
// tested for equality with what compare answers.
int caselessOrder(const std::u16string& a, const std::u16string& b) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t order = u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                                           reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                                           U_FOLD_CASE_DEFAULT, &status);
    return (order > 0) - (order < 0);
}

// Lists every range of at least one unit, n(n+1)/2 of them: six for a text of three units. Ranges
// count units, so some cut a surrogate pair or a base from its mark, which the oracles must handle
// as well.
std::vector<Range> everyRange(const std::u16string& text) {
    std::vector<Range> ranges;
    for (CFIndex location = 0; location <= static_cast<CFIndex>(text.size()); ++location)
        for (CFIndex length = 1; location + length <= static_cast<CFIndex>(text.size()); ++length)
            ranges.push_back({location, length});
    return ranges;
}

// Default caseless matching, fold(X) with full folding: each character folds alone, and a match that begins
// or ends inside a character's folding holds the whole character.
std::optional<Range> foldedOracle(const std::u16string& text, const std::u16string& needle, Range range,
                                  bool backwards) {
    // For each folded unit, origins keeps the range of the character it came from. The text aßb
    // folds to assb with origins {0,1}, {1,1}, {1,1}, {2,1}, so a hit on either s leads back to
    // the whole ß.
    std::u16string folded;
    std::vector<Range> origins;
    for (int32_t at = 0; at < range.length;) {
        const int32_t start = at;
        // The step is bounded by the range and not by the text, so a pair cut by the range's end
        // counts as a lone surrogate.
        U16_FWD_1(text.data() + range.location, at, range.length);
        const std::u16string character = fullFold(text.substr(range.location + start, at - start));
        folded += character;
        origins.insert(origins.end(), character.size(), Range{range.location + start, at - start});
    }
    const std::u16string target = fullFold(needle);
    const std::size_t at = backwards ? folded.rfind(target) : folded.find(target);
    if (at == std::u16string::npos) return std::nullopt;
    // The answer runs from the start of the first unit's character to the end of the last one's.
    // In aßb the needle sb hits folded units 2 and 3 and gives {1,2}. The needle must not be
    // empty, as the last unit is found by subtracting one.
    const Range first = origins[at], last = origins[at + target.size() - 1];
    return Range{first.location, last.location + last.length - first.location};
}

// Canonical (caseless) matching, NFD(X) or NFD(fold(NFD(X))), where a match begins and ends only between the
// text's composed character sequences (ICU's character boundaries).
std::optional<Range> composedOracle(const std::u16string& text, const std::u16string& needle, Range range,
                                    CFStringCompareFlags options) {
    // Marks must be in canonical order before folding, because U+0345 is a mark that folds to the
    // letter ι, past which no mark is reordered. Alpha with U+0345 U+0301 is sorted to U+0301
    // U+0345 first, and so folds like the other order. Only the caseless option is read here, so
    // texts tested with the diacritic or width option must hold nothing those would change.
    auto transform = [&](const std::u16string& units) {
        return (options & kCaseless) ? nfd(fullFold(nfd(units))) : nfd(units);
    };
    // Only the range is looked at, so its two edges count as boundaries even where the full text
    // has none there.
    const std::u16string in = text.substr(range.location, range.length);
    const std::u16string folded = transform(in), target = transform(needle);
    std::vector<std::pair<std::size_t, std::size_t>> cuts;  // (a boundary, the length of its prefix's transform)
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* characters = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(in.data()),
                                           static_cast<int32_t>(in.size()), &status);
    for (int32_t at = ubrk_first(characters); at != UBRK_DONE; at = ubrk_next(characters))
        cuts.emplace_back(static_cast<std::size_t>(at), transform(in.substr(0, static_cast<std::size_t>(at))).size());
    ubrk_close(characters);
    std::optional<Range> found;
    for (const auto& [start, offset] : cuts) {
        // At the final cut nothing is left to compare, so a needle that isn't empty differs there,
        // and an empty needle is never found.
        if (target.empty() || folded.compare(offset, target.size(), target) != 0) continue;
        // The hit must also end on a cut. A leading jamo matches the start of a decomposed
        // syllable, but no cut has the offset 1, so it isn't found inside the syllable.
        auto end = std::find_if(cuts.begin(), cuts.end(), [&](const auto& cut) { return cut.second == offset + target.size(); });
        if (end == cuts.end()) continue;
        found = Range{range.location + static_cast<CFIndex>(start), static_cast<CFIndex>(end->first - start)};
        // Starts are visited in ascending order: forwards the first hit is final, backwards each
        // later hit replaces the one before.
        if (!(options & kBackwards)) break;
    }
    return found;
}

// Checks an answer against its oracle, keeping the first few that differ.
struct Tally {
    int cases = 0, mismatches = 0;
    std::ostringstream wrong;

    // Both answers deduce the same type, so callers spell an expected range as an optional and an
    // expected order as an int.
    template <typename Answer>
    void Check(const Answer& answer, const Answer& expected, const std::string& what) {
        ++cases;
        // The count goes up only when the answers differ, and goes on past 20 while the text stops
        // growing, so the final message gives the true total.
        if (answer != expected && ++mismatches <= 20) wrong << what << ": " << shownOf(answer) << ", expected " << shownOf(expected) << "\n";
    }
    static std::string shownOf(const std::optional<Range>& range) { return shown(range); }
    static std::string shownOf(int order) { return std::to_string(order); }
};

// Each chosen character is set against its own folding and its own upper case, compared both ways
// round and searched for in each other's text, in every range and both directions.
TEST(StringSearchUnicode, CaselessLiteralMatchingFoldsFully) {
    // Every character whose full folding differs from its simple one, and every one with a special upper case.
    std::vector<std::u16string> characters;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (U_IS_SURROGATE(c) || !u_isdefined(c)) continue;
        const std::u16string character = of(c);
        // ß is chosen because its full folding is ss while its simple one is ß itself; the letter
        // a is not, as both mappings agree on it.
        if (fullFold(character) != of(u_foldCase(c, U_FOLD_CASE_DEFAULT)) || fullUpper(character) != of(u_toupper(c)))
            characters.push_back(character);
    }
    // Without this floor a selection that came out empty would pass with no case run.
    ASSERT_GT(characters.size(), 100u);
    Tally tally;
    for (const std::u16string& character : characters)
        for (const std::u16string& other : {fullFold(character), fullUpper(character)}) {
            // The third pair puts an unpaired high surrogate between two letters that differ only
            // in case and the character under test. It stays unpaired because neither string after
            // it begins with a low surrogate.
            for (const auto& [a, b] : {std::pair(character, other), std::pair(other, character),
                                       std::pair(u"i\xD800" + character, u"I\xD800" + other)})
                tally.Check(compare(a, b, kCaseless), caselessOrder(a, b), "compare " + shown(a) + " " + shown(b));
            // The ranges that cut an expansion matter most here: in assb the needle ß is found
            // over {1,2}, but not over {1,1}, which holds a single s.
            for (const auto& [text, needle] : {std::pair(u"a" + other + u"b", character),
                                               std::pair(u"a" + character + u"b", other)})
                for (const Range& range : everyRange(text))
                    for (bool backwards : {false, true})
                        tally.Check(find(text, needle, range, kCaseless | (backwards ? kBackwards : 0)),
                                    foldedOracle(text, needle, range, backwards),
                                    shown(needle) + " in " + shown(text) + " " + shown(range) +
                                        (backwards ? " backwards" : ""));
        }
    EXPECT_EQ(tally.mismatches, 0) << "of " << tally.cases << ":\n" << tally.wrong.str();
}

// Checks that a syllable without a trailing consonant isn't found inside one that has it, whether
// either is written as one unit or as jamo.
TEST(StringSearchUnicode, NonliteralMatchesKeepHangulSyllablesWhole) {
    Tally tally;
    // The 19 leading consonants and 21 vowels make 399 pairs. Steps of three take 133 of them,
    // seven vowels for each consonant.
    for (int lv = 0; lv < 19 * 21; lv += 3) {
        // Syllables with the same first two jamo lie 28 apart, the first having no trailing
        // consonant, so trailing starts at 1. For lv 24 the syllable is U+AEA0, trailing is 25 and
        // closed is U+AEB9, with the jamo U+1101, U+1164 and U+11C0.
        const char16_t syllable = static_cast<char16_t>(0xAC00 + lv * 28), trailing = static_cast<char16_t>(1 + lv % 27);
        const char16_t closed = syllable + trailing, jamoL = static_cast<char16_t>(0x1100 + lv / 21),
                       jamoV = static_cast<char16_t>(0x1161 + lv % 21), jamoT = static_cast<char16_t>(0x11A7 + trailing);
        const std::u16string open(1, syllable), shut(1, closed), jamo{jamoL, jamoV}, jamoShut{jamoL, jamoV, jamoT};
        // Over the whole text the first case gives {1,1}, since the leading syllable goes on with
        // a trailing consonant. In the fourth, the open syllable and the jamo after it form the
        // closed one, giving {0,2}. The fifth finds its leading jamo only in the range that holds
        // nothing else.
        const std::pair<std::u16string, std::u16string> cases[] = {
            {shut + open, open}, {jamoShut + open, open}, {shut + u"x", jamo}, {open + jamoT + open, shut},
            {jamoShut, std::u16string(1, jamoL)}, {u"x" + jamo + u"y", open}};
        for (const auto& [text, needle] : cases)
            for (const Range& range : everyRange(text))
                for (CFStringCompareFlags options : {kNonliteral, kNonliteral | kCaseless | kDiacritics | kWidth})
                    for (CFStringCompareFlags direction : {CFStringCompareFlags{0}, kBackwards})
                        tally.Check(find(text, needle, range, options | direction),
                                    composedOracle(text, needle, range, options | direction),
                                    shown(needle) + " in " + shown(text) + " " + shown(range) + " options " +
                                        std::to_string(options | direction));
        // Both spellings of a syllable must compare equal, with and without the trailing
        // consonant.
        tally.Check(compare(open, jamo, kNonliteral), 0, "compare " + shown(open) + " " + shown(jamo));
        tally.Check(compare(jamoShut, shut, kNonliteral), 0, "compare " + shown(jamoShut) + " " + shown(shut));
    }
    EXPECT_EQ(tally.mismatches, 0) << "of " << tally.cases << ":\n" << tally.wrong.str();
}

TEST(StringSearchUnicode, CanonicalCaselessMatchingOrdersMarksBeforeFolding) {
    Tally tally;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        // Hangul syllables are left out because they decompose into jamo, which have no marks to
        // reorder.
        if (U_IS_SURROGATE(c) || (c >= 0xAC00 && c <= 0xD7A3) || !u_isdefined(c)) continue;
        const std::u16string character = of(c), decomposed = nfd(character);
        if (decomposed == character) continue;
        // The same marks in another canonically equivalent order: by combining class from the highest.
        std::vector<std::u16string> pieces;
        // Splits by code point, so that a mark outside the basic plane moves as a whole pair.
        for (int32_t at = 0, length = static_cast<int32_t>(decomposed.size()); at < length;) {
            const int32_t start = at;
            U16_FWD_1(decomposed.data(), at, length);
            pieces.push_back(decomposed.substr(start, at - start));
        }
        auto combiningClass = [](const std::u16string& piece) {
            UChar32 p;
            U16_GET(piece.data(), 0, 0, static_cast<int32_t>(piece.size()), p);
            return u_getCombiningClass(p);
        };
        // Only marks (a class above zero) may change places.
        if (std::none_of(pieces.begin() + 1, pieces.end(), [&](const auto& piece) { return combiningClass(piece) == 0; }))
            std::stable_sort(pieces.begin() + 1, pieces.end(), [&](const auto& a, const auto& b) {
                return combiningClass(a) > combiningClass(b);
            });
        std::u16string reordered;
        for (const auto& piece : pieces) reordered += piece;
        // The letters on both sides show whether a match takes too much. A character that is
        // itself a mark joins the x, and the oracle then decides whether it may be found.
        const std::u16string text = u"x" + reordered + u"y";
        const Range whole{0, static_cast<CFIndex>(text.size())};
        for (const std::u16string& needle : {character, fullUpper(character)})
            for (CFStringCompareFlags direction : {CFStringCompareFlags{0}, kBackwards}) {
                const CFStringCompareFlags options = kNonliteral | kCaseless | direction;
                tally.Check(find(text, needle, whole, options), composedOracle(text, needle, whole, options),
                            shown(needle) + " in " + shown(text) + " options " + std::to_string(options));
            }
        // Equality is asked in both directions, so each spelling is read once as the first
        // argument and once as the second.
        for (const auto& [a, b] : {std::pair(character, reordered), std::pair(reordered, fullUpper(character))}) {
            tally.Check(compare(a, b, kNonliteral | kCaseless), 0, "compare " + shown(a) + " " + shown(b));
            tally.Check(compare(b, a, kNonliteral | kCaseless), 0, "compare " + shown(b) + " " + shown(a));
        }
    }
    EXPECT_EQ(tally.mismatches, 0) << "of " << tally.cases << ":\n" << tally.wrong.str();
}

TEST(StringSearchUnicode, ANeedleThatStandsAsItIsIsFoundUnderEveryOption) {
    // Every nonspacing mark, which the diacritic option folds to nothing, alone and after a space.
    Tally tally;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (u_charType(c) != U_NON_SPACING_MARK) continue;
        const std::u16string mark = of(c);
        const Range whole{0, static_cast<CFIndex>(mark.size())};
        // The needle and the text are the same mark, so the whole text is the answer even though
        // the needle folds to nothing under the diacritic option.
        for (CFStringCompareFlags options : {CFStringCompareFlags{0}, kCaseless, kWidth, kNonliteral, kBackwards,
                                             kAnchored, kAnchored | kBackwards, kCaseless | kWidth | kNonliteral})
            tally.Check(find(mark, mark, whole, kDiacritics | options), std::optional<Range>(whole),
                        shown(mark) + " options " + std::to_string(kDiacritics | options));
        // A mark never joins a line feed, so it stands as a character of its own at 1, even when
        // searched from the end.
        tally.Check(find(u"\n" + mark, mark, {0, whole.length + 1}, kDiacritics | kBackwards),
                    std::optional<Range>(Range{1, whole.length}), "after a line feed: " + shown(mark));
    }
    EXPECT_EQ(tally.mismatches, 0) << "of " << tally.cases << ":\n" << tally.wrong.str();
}

}  // namespace

namespace {

TEST(StringSearchUnicode, ANeedleThatBeginsWithMarksIsFoundWhereItStands) {
    // Every nonspacing mark before a letter that loses its own mark (ガ is カ with U+3099), where the text holds
    // the needle as it is: at the start of the range, and after a letter the mark would go on.
    Tally tally;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (u_charType(c) != U_NON_SPACING_MARK) continue;
        // The length n is 2 for a mark of one unit and 3 for one written as a surrogate pair.
        const std::u16string mark = of(c), needle = mark + u"\u30AC";
        const CFIndex n = static_cast<CFIndex>(needle.size());
        for (CFStringCompareFlags options : {CFStringCompareFlags{0}, kCaseless, kWidth, kNonliteral, kBackwards,
                                             kCaseless | kWidth | kNonliteral | kBackwards})
            tally.Check(find(needle + u"0", needle, {0, n + 1}, kDiacritics | options), std::optional<Range>({0, n}),
                        shown(needle) + " options " + std::to_string(kDiacritics | options));
        // With the literal option the mark stands apart from the letter before it; without it, it goes on that
        // letter's sequence, which a match may not split.
        for (CFStringCompareFlags options : {CFStringCompareFlags{0}, kBackwards, kNonliteral})
            tally.Check(find(u"e" + needle, needle, {0, n + 1}, kDiacritics | options),
                        std::optional<Range>((options & kNonliteral) ? Range{n, 1} : Range{1, n}),
                        "after a letter: " + shown(needle) + " options " + std::to_string(kDiacritics | options));
    }
    EXPECT_EQ(tally.mismatches, 0) << "of " << tally.cases << ":\n" << tally.wrong.str();
    // Marks of the text's own before a match stay out of it.
    EXPECT_EQ(find(u"\u0301\u30AC", u"\u0323\u30AC", {0, 2}, kDiacritics), std::optional<Range>({1, 1}));
    // Here the mark next to the letter is the needle's own, so the match takes it in and starts at
    // 1. In the line above the only mark differs, and just the letter matches.
    EXPECT_EQ(find(u"\u0301\u0323\u30AC", u"\u0323\u30AC", {0, 3}, kDiacritics), std::optional<Range>({1, 2}));
}

// Marks above (U+0301), below (U+0323), a mark of two (U+0344) and one on the right (U+031B), in turn.
std::u16string marksRun(int count) {
    // The classes 230, 220, 230 and 216 are out of canonical order, so normalizing has to move
    // marks across the whole run. Four marks become U+031B U+0323 U+0301 U+0308 U+0301.
    const char16_t marks[] = {u'\u0301', u'\u0323', u'\u0344', u'\u031B'};
    std::u16string run;
    for (int i = 0; i < count; ++i) run += marks[i % 4];
    return run;
}

TEST(StringSearchUnicode, RunsOfMarksFindAsICUUpToThirtyNonStartersAndStayWholeBeyond) {
    Tally tally;
    // Up to 30 non-starters (U+0344 counts two): as the whole-text oracle.
    for (int count = 1; count <= 24; ++count) {
        const std::u16string run = marksRun(count), text = u"x" + run + u"y";
        // The plain x must not be found, since the run belongs to it, and the upper case needle
        // matches only with the caseless option. The second range ends right after the run,
        // without the y.
        for (const std::u16string& needle : {nfd(u"x" + run), u"x" + run, std::u16string(u"x"), u"X" + run + u"Y"})
            for (CFStringCompareFlags options : {kNonliteral, kNonliteral | kCaseless, kNonliteral | kBackwards})
                for (const Range& range : {Range{0, static_cast<CFIndex>(text.size())}, Range{0, 1 + count}})
                    tally.Check(find(text, needle, range, options), composedOracle(text, needle, range, options),
                                shown(needle) + " in " + shown(text) + " " + shown(range) + " options " +
                                    std::to_string(options));
        tally.Check(compare(text, nfd(text), kNonliteral), 0, "compare " + shown(text));
    }
    // Longer runs: the text finds itself and what stands after the run, a letter whose marks differ is none,
    // and without diacritics the letter holds the whole run.
    for (int count : {25, 40, 97, 5000}) {
        const std::u16string run = marksRun(count), text = u"x" + run + u"y";
        const CFIndex size = static_cast<CFIndex>(text.size());
        const Range whole{0, size};
        for (CFStringCompareFlags direction : {CFStringCompareFlags{0}, kBackwards}) {
            const std::string what = "a run of " + std::to_string(count) + " direction " + std::to_string(direction);
            tally.Check(find(text, text, whole, kNonliteral | direction), std::optional<Range>(whole), what);
            tally.Check(find(text, u"Y", whole, kNonliteral | kCaseless | direction),
                        std::optional<Range>({size - 1, 1}), what);
            tally.Check(find(text, u"x", whole, kNonliteral | direction), std::optional<Range>(), what);
            // With diacritics ignored the match covers the x and its marks up to the y, which is
            // size - 1 units.
            tally.Check(find(text, u"x", whole, kNonliteral | kDiacritics | direction),
                        std::optional<Range>({0, size - 1}), what);
        }
        tally.Check(compare(text, text, kNonliteral | kCaseless), 0, "compare a run of " + std::to_string(count));
    }
    EXPECT_EQ(tally.mismatches, 0) << "of " << tally.cases << ":\n" << tally.wrong.str();
}

}  // namespace
