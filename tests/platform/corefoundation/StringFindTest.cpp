/*
 * Checks the CF string searches against answers worked out separately. oracleFold turns part of a
 * text into the units to be searched, oracleFind looks for the needle among them and maps the hit
 * back to the original text, oracleFindAll repeats that along the range, and oracleCompare asks
 * ICU for the order. The one test puts the same questions to the CF calls, layerFindAll doing so
 * for find-all, and gathers the differences for a single check at its end.
 */
#include <gtest/gtest.h>
#include <unicode/stringoptions.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

// Finds, find-all and compares against an oracle built from ICU's case folding, over every sub-range of texts
// that hold expansions (ß, ﬃ, İ), final sigma and letters beyond the basic plane, a range that cuts a pair
// included, with every combination of case-insensitive, backwards and anchored.

using CoreFoundation::Owned;

namespace {

struct Range {
    CFIndex location, length;
    bool operator==(const Range&) const = default;
};

// The units of text[from, to) as the search sees them, each with the original range of the character it
// comes from: a range that cuts a pair leaves a lone surrogate, which folds as itself.
struct OracleText {
    // Runs parallel to origins: entry i there belongs to unit i here. Folding İ gives i and
    // U+0307, two units that share the origin {0,1} when İ stands first.
    std::u16string units;
    std::vector<Range> origins;
};

// Caseless, "Straße" becomes the units "strasse", and both units made from ß carry the origin
// {4,1}.
OracleText oracleFold(const std::u16string& text, std::size_t from, std::size_t to, bool caseless) {
    OracleText out;
    const UChar* units = reinterpret_cast<const UChar*>(text.data()) + from;
    for (int32_t at = 0, length = static_cast<int32_t>(to - from); at < length;) {
        const int32_t start = at;
        UChar32 c;
        // Reads a whole surrogate pair only if both halves lie before length, so a pair cut by the
        // end of the range gives its first half alone.
        U16_NEXT(units, at, length, c);
        std::u16string character(text, from + start, static_cast<std::size_t>(at - start));
        if (caseless) {
            // A full case folding gives at most three code points, which fit in eight units.
            UChar fold[8];
            UErrorCode status = U_ZERO_ERROR;
            int32_t folded = u_strFoldCase(fold, 8, units + start, at - start, U_FOLD_CASE_DEFAULT, &status);
            character.assign(reinterpret_cast<const char16_t*>(fold), static_cast<std::size_t>(folded));
        }
        out.units += character;
        // The position counts from the start of the range, so from is added to get back to the
        // text. The origin is repeated for as many units as the character gave.
        out.origins.insert(out.origins.end(), character.size(), Range{static_cast<CFIndex>(from) + start, at - start});
    }
    return out;
}

std::optional<Range> oracleFind(const std::u16string& text, const std::u16string& needle, Range range,
                                CFStringCompareFlags options) {
    const bool caseless = options & kCFCompareCaseInsensitive, backwards = options & kCFCompareBackwards,
               anchored = options & kCFCompareAnchored;
    OracleText in = oracleFold(text, range.location, range.location + range.length, caseless);
    std::u16string target = oracleFold(needle, 0, needle.size(), caseless).units;
    // Besides answering early, this keeps the unsigned subtraction for last from wrapping below
    // zero.
    if (target.size() > in.units.size()) return std::nullopt;
    std::optional<std::size_t> at;
    // Forwards the first match is kept; backwards later ones replace it, so the last remains.
    for (std::size_t p = 0; p + target.size() <= in.units.size(); ++p)
        if (in.units.compare(p, target.size(), target) == 0 && (!at || backwards)) at = p;
    const std::size_t last = in.units.size() - target.size();
    // Testing the one kept match is enough for an anchored search: a match at position 0 would be
    // the first found, and one at the very end the last.
    if (!at || (anchored && *at != (backwards ? last : 0))) return std::nullopt;
    // A match that begins or ends inside an expansion is widened to whole characters. Caseless
    // "fi" in "ﬃx" matches units 1 and 2 of "ffix", both from the character at 0, so the answer is
    // {0,1}. The needle must have at least one unit, or there is no last unit to look up.
    const Range& first = in.origins[*at];
    const Range& end = in.origins[*at + target.size() - 1];
    return Range{first.location, end.location + end.length - first.location};
}

// Every match, each search going on after the last one's end.
std::vector<Range> oracleFindAll(const std::u16string& text, const std::u16string& needle, Range range,
                                 CFStringCompareFlags options) {
    std::vector<Range> found;
    const CFIndex end = range.location + range.length;
    const CFStringCompareFlags forward = options & ~static_cast<CFStringCompareFlags>(kCFCompareBackwards);
    // A match covers at least one unit of the text, so the rest shrinks and the loop ends.
    // Caseless "s" in "Straße" gives {0,1}, goes on from 1 and gives {4,1}, then finds nothing in
    // the last unit: ß counts once, though it folds to two. Anchored, the search goes on only
    // while matches follow one another without a gap.
    for (Range rest = range; rest.length > 0;) {
        std::optional<Range> match = oracleFind(text, needle, rest, forward);
        if (!match) break;
        found.push_back(*match);
        rest = {match->location + match->length, end - match->location - match->length};
    }
    return found;
}

int oracleCompare(const std::u16string& text, Range range, const std::u16string& other, bool caseless) {
    const UChar* a = reinterpret_cast<const UChar*>(text.data()) + range.location;
    const UChar* b = reinterpret_cast<const UChar*>(other.data());
    UErrorCode status = U_ZERO_ERROR;
    // Both comparisons go by code unit, which is what the false of the second asks for, so
    // surrogates sort below units from U+E000 up.
    int32_t order = caseless ? u_strCaseCompare(a, static_cast<int32_t>(range.length), b,
                                                static_cast<int32_t>(other.size()), U_FOLD_CASE_DEFAULT, &status)
                             : u_strCompare(a, static_cast<int32_t>(range.length), b,
                                            static_cast<int32_t>(other.size()), false);
    // ICU promises only the sign; reduced to -1, 0 or 1, it can be compared directly with a
    // CFComparisonResult.
    return (order > 0) - (order < 0);
}

std::vector<Range> layerFindAll(CFStringRef text, CFStringRef needle, Range range, CFStringCompareFlags options) {
    Owned<CFArrayRef> found{
        CFStringCreateArrayWithFindResults(nullptr, text, needle, CFRangeMake(range.location, range.length), options)};
    std::vector<Range> ranges;
    for (CFIndex i = 0; found.get() && i < CFArrayGetCount(found.get()); ++i) {
        // Laid out as the two unsigned words of the range that rangeValue returns by value; the
        // message is sent with this return type, so the fields must keep their size and order.
        struct {
            unsigned long location, length;
        } value = objc::send<decltype(value)>(objc::as_id(CFArrayGetValueAtIndex(found.get(), i)), "rangeValue");
        ranges.push_back({static_cast<CFIndex>(value.location), static_cast<CFIndex>(value.length)});
    }
    return ranges;
}

std::string shown(const std::u16string& text) { return objc::utf8OfCharacters(text); }

std::string shown(const std::optional<Range>& range) {
    return range ? "{" + std::to_string(range->location) + "," + std::to_string(range->length) + "}" : "none";
}

std::string shown(const std::vector<Range>& ranges) {
    std::string out;
    for (const Range& range : ranges) out += shown(std::optional<Range>(range));
    return out.empty() ? "none" : out;
}

// The texts: the cases that once went wrong, then every piece alone and pieces strung together by a fixed
// sequence, so each run sees the same cases.
const std::u16string kPieces[] = {u"a", u"b", u"S", u"s", u"f", u"i", u"I", u"ß", u"ﬃ", u"σ",
                                  u"Σ", u"ς", u"İ", u"\u212A", u"𐐀", u"𐐨"};

std::vector<std::u16string> texts() {
    std::vector<std::u16string> out = {u"ab", u"Sfσif", u"II", u"𐐀", u"Straße", u"ﬃx"};
    uint32_t seed = 7;
    for (int i = 0; i < 24; ++i) {
        std::u16string text;
        // Takes two to five pieces, by the text's number.
        for (int n = 2 + i % 4; n > 0; --n) {
            // The arithmetic wraps at 32 bits by design. The piece is drawn from the upper half
            // because the low bits of such a generator repeat after few steps. From seed 7 the
            // first draw is 52332, whose remainder by 16 is 12: the piece İ.
            seed = seed * 1103515245u + 12345u;
            text += kPieces[(seed >> 16) % std::size(kPieces)];
        }
        out.push_back(text);
    }
    return out;
}

// Some needles can meet the inside of an expansion, such as "fi" in ﬃ; "ßs" expands itself, to
// "sss"; and "k" matches U+212A only when case is ignored.
const std::u16string kNeedles[] = {u"a", u"b", u"s", u"SS", u"i", u"fi", u"FFI", u"σ", u"i\u0307", u"k", u"𐐀", u"ßs"};

TEST(CFStringFind, FindsFindAllAndComparesAnswerAsICUsFoldingDoes) {
    std::ostringstream wrong;
    int mismatches = 0, cases = 0;
    // Counts all mismatches but keeps the text of the first 25, so a broad failure stays readable.
    auto report = [&](const std::string& what) {
        if (++mismatches <= 25) wrong << what << "\n";
    };
    for (const std::u16string& textUnits : texts()) {
        objc::Owned textString = objc::newNSString(textUnits);
        auto text = static_cast<CFStringRef>(static_cast<const void*>(textString.get()));
        const CFIndex length = static_cast<CFIndex>(textUnits.size());
        for (const std::u16string& needleUnits : kNeedles) {
            objc::Owned needleString = objc::newNSString(needleUnits);
            auto needle = static_cast<CFStringRef>(static_cast<const void*>(needleString.get()));
            // Takes in empty ranges and the one at the very end: a text of two units has 6 ranges,
            // three from 0, two from 1 and one from 2.
            for (CFIndex location = 0; location <= length; ++location)
                for (CFIndex reach = 0; reach <= length - location; ++reach) {
                    const Range range{location, reach};
                    const std::string where = shown(needleUnits) + " in " + shown(textUnits) + " " +
                                              shown(std::optional<Range>(range));
                    // The three low bits stand for the three flags, whatever the flags' own values
                    // are: 5, for instance, is caseless and anchored.
                    for (CFStringCompareFlags options = 0; options < 8; ++options) {
                        const CFStringCompareFlags flags = (options & 1 ? kCFCompareCaseInsensitive : 0) |
                                                           (options & 2 ? kCFCompareBackwards : 0) |
                                                           (options & 4 ? kCFCompareAnchored : 0);
                        ++cases;
                        std::optional<Range> expected = oracleFind(textUnits, needleUnits, range, flags);
                        CFRange result{-1, -1};
                        std::optional<Range> answer;
                        if (CFStringFindWithOptions(text, needle, CFRangeMake(location, reach), flags, &result))
                            answer = Range{result.location, result.length};
                        if (answer != expected)
                            report("find " + where + " options " + std::to_string(flags) + ": " + shown(answer) +
                                   ", expected " + shown(expected));
                        // oracleFindAll drops the backwards flag, so these cases would only repeat
                        // the ones without it.
                        if (options & 2) continue;  // find-all lists forwards either way
                        std::vector<Range> all = layerFindAll(text, needle, range, flags),
                                           expectedAll = oracleFindAll(textUnits, needleUnits, range, flags);
                        if (all != expectedAll)
                            report("find-all " + where + " options " + std::to_string(flags) + ": " + shown(all) +
                                   ", expected " + shown(expectedAll));
                    }
                    for (bool caseless : {false, true}) {
                        int expected = oracleCompare(textUnits, range, needleUnits, caseless);
                        // The needle is compared whole with the part of the text in the range, so
                        // an empty range sorts before any of these needles.
                        CFComparisonResult answer = CFStringCompareWithOptions(
                            text, needle, CFRangeMake(location, reach), caseless ? kCFCompareCaseInsensitive : 0);
                        if (answer != expected)
                            report("compare " + where + (caseless ? " caseless: " : ": ") + std::to_string(answer) +
                                   ", expected " + std::to_string(expected));
                    }
                }
        }
    }
    // One check for the whole run, so that a failure shows the number of mismatches and of finds
    // beside the first reports.
    EXPECT_EQ(mismatches, 0) << "of " << cases << " finds:\n" << wrong.str();
}

}  // namespace
