#include "platform/gnustep/StringSearch.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <functional>

#include "platform/objc/Send.h"

namespace gnustep {

namespace {

struct UnitRange {
    objc::NSUInteger location, length;
};

const UNormalizer2* decomposer() {
    UErrorCode status = U_ZERO_ERROR;
    static const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    return nfd;
}

const UNormalizer2* compatibility() {
    UErrorCode status = U_ZERO_ERROR;
    static const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
    return nfkc;
}

const UChar* icu(const char16_t* units) { return reinterpret_cast<const UChar*>(units); }

std::u16string decomposed(const std::u16string& units) {
    UErrorCode status = U_ZERO_ERROR;
    if (unorm2_isNormalized(decomposer(), icu(units.data()), static_cast<int32_t>(units.size()), &status) ||
        U_FAILURE(status))
        return units;
    char16_t out[64];
    status = U_ZERO_ERROR;
    int32_t length = unorm2_normalize(decomposer(), icu(units.data()), static_cast<int32_t>(units.size()),
                                      reinterpret_cast<UChar*>(out), 64, &status);
    return U_SUCCESS(status) ? std::u16string(out, static_cast<std::size_t>(length)) : units;
}

std::u16string caseFolded(const std::u16string& units) {
    char16_t out[64];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strFoldCase(reinterpret_cast<UChar*>(out), 64, icu(units.data()),
                                   static_cast<int32_t>(units.size()), U_FOLD_CASE_DEFAULT, &status);
    return U_SUCCESS(status) ? std::u16string(out, static_cast<std::size_t>(length)) : units;
}

// The ordinary form of a wide or narrow character (a full-width Latin letter, a half-width kana).
std::u16string widthFolded(UChar32 c, const std::u16string& units) {
    auto type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
    if (type != U_DT_WIDE && type != U_DT_NARROW) return units;
    char16_t out[8];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = unorm2_getRawDecomposition(compatibility(), c, reinterpret_cast<UChar*>(out), 8, &status);
    return U_SUCCESS(status) && length > 0 ? std::u16string(out, static_cast<std::size_t>(length)) : units;
}

std::u16string withoutNonspacingMarks(const std::u16string& units) {
    std::u16string kept;
    for (int32_t at = 0, length = static_cast<int32_t>(units.size()); at < length;) {
        const int32_t start = at;
        UChar32 c;
        U16_NEXT(units.data(), at, length, c);
        if (u_charType(c) != U_NON_SPACING_MARK) kept.append(units, static_cast<std::size_t>(start), at - start);
    }
    return kept;
}

UChar32 codePointAt(std::u16string_view units, std::size_t at) {
    UChar32 c;
    U16_GET(units.data(), 0, static_cast<int32_t>(at), static_cast<int32_t>(units.size()), c);
    return c;
}

bool isMark(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

// Whether a match of units [at, at + length) would cut a surrogate pair at either end.
bool splitsPair(std::u16string_view units, std::size_t at, std::size_t length) {
    const std::size_t end = at + length;
    return (at > 0 && U16_IS_LEAD(units[at - 1]) && U16_IS_TRAIL(units[at])) ||
           (end < units.size() && U16_IS_LEAD(units[end - 1]) && U16_IS_TRAIL(units[end]));
}

// Marks in canonical order: a run of combining marks sorted by combining class, each unit keeping its origin.
void reorderMarks(StringSearch::Folded& text) {
    struct Mark {
        uint8_t combiningClass;
        std::u16string units;
        std::vector<uint32_t> from, to;
    };
    const int32_t length = static_cast<int32_t>(text.units.size());
    for (int32_t at = 0; at < length;) {
        std::vector<Mark> run;
        const int32_t runStart = at;
        while (at < length) {
            const int32_t start = at;
            UChar32 c;
            U16_NEXT(text.units.data(), at, length, c);
            uint8_t combiningClass = u_getCombiningClass(c);
            if (combiningClass == 0) {
                at = run.empty() ? at : start;
                break;
            }
            Mark mark{combiningClass, text.units.substr(start, at - start), {}, {}};
            if (!text.from.empty()) {
                mark.from.assign(text.from.begin() + start, text.from.begin() + at);
                mark.to.assign(text.to.begin() + start, text.to.begin() + at);
            }
            run.push_back(std::move(mark));
        }
        if (run.size() < 2) continue;
        std::stable_sort(run.begin(), run.end(),
                         [](const Mark& a, const Mark& b) { return a.combiningClass < b.combiningClass; });
        std::size_t put = static_cast<std::size_t>(runStart);
        for (const Mark& mark : run) {
            text.units.replace(put, mark.units.size(), mark.units);
            if (!text.from.empty()) {
                std::copy(mark.from.begin(), mark.from.end(), text.from.begin() + put);
                std::copy(mark.to.begin(), mark.to.end(), text.to.begin() + put);
            }
            put += mark.units.size();
        }
    }
}

// A run of decimal digits of any script read from `at`, which moves past it: its digits' values.
std::u16string digitRun(std::u16string_view units, std::size_t& at) {
    std::u16string values;
    while (at < units.size()) {
        std::size_t next = at;
        UChar32 c = codePointAt(units, at);
        next += U16_LENGTH(c);
        if (u_charType(c) != U_DECIMAL_DIGIT_NUMBER) break;
        values += static_cast<char16_t>(u_charDigitValue(c));
        at = next;
    }
    return values;
}

int sign(int value) { return (value > 0) - (value < 0); }

// Two digit runs by the numbers they write: leading zeros count for nothing.
int compareNumbers(const std::u16string& a, const std::u16string& b) {
    std::u16string_view x = a, y = b;
    x.remove_prefix(std::min(x.find_first_not_of(u'\0'), x.size()));
    y.remove_prefix(std::min(y.find_first_not_of(u'\0'), y.size()));
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return sign(x.compare(y));
}

bool startsDigitRun(std::u16string_view units, std::size_t at) {
    return u_charType(codePointAt(units, at)) == U_DECIMAL_DIGIT_NUMBER;
}

// Texts as runs of digits and single units: a run takes the place of the ASCII digits among the units.
int compareNumerically(std::u16string_view a, std::u16string_view b) {
    constexpr char16_t kDigitPlace = u'0';
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool runA = startsDigitRun(a, i), runB = startsDigitRun(b, j);
        if (runA && runB) {
            if (int order = compareNumbers(digitRun(a, i), digitRun(b, j))) return order;
            continue;
        }
        const char16_t x = runA ? kDigitPlace : a[i], y = runB ? kDigitPlace : b[j];
        if (x != y) return x < y ? -1 : 1;
        ++i, ++j;  // two equal units: neither was a run, as only runs stand for the ASCII digits
    }
    return sign(static_cast<int>(i < a.size()) - static_cast<int>(j < b.size()));
}

}  // namespace

StringSearch::Folded StringSearch::Fold(std::u16string_view units, objc::NSUInteger options, bool withOrigins) {
    const bool caseless = options & kCaseInsensitive, width = options & kWidthInsensitive,
               marksDropped = options & kDiacriticInsensitive,
               decompose = !(options & kLiteral) || marksDropped;
    Folded text;
    text.units.reserve(units.size());
    if (withOrigins) text.from.reserve(units.size()), text.to.reserve(units.size());
    std::size_t pending = units.size();  // where marks dropped before any unit was kept begin
    bool reordered = false;
    uint8_t lastClass = 0;
    const int32_t length = static_cast<int32_t>(units.size());
    for (int32_t at = 0; at < length;) {
        const int32_t start = at;
        const char16_t unit = units[static_cast<std::size_t>(at)];
        if (unit < 0x80) {  // nothing but letter case changes an ASCII character
            ++at;
            text.units += (caseless && unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 0x20) : unit;
            lastClass = 0;
            if (!withOrigins) continue;
            text.from.push_back(static_cast<uint32_t>(std::min(pending, static_cast<std::size_t>(start))));
            text.to.push_back(static_cast<uint32_t>(at));
            pending = units.size();
            continue;
        }
        UChar32 c;
        U16_NEXT(units.data(), at, length, c);
        std::u16string character(units.data() + start, static_cast<std::size_t>(at - start));
        if (width) character = widthFolded(c, character);
        if (decompose && u_getIntPropertyValue(c, UCHAR_NFD_QUICK_CHECK) != UNORM_YES)
            character = decomposed(character);
        if (caseless && u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED)) {
            character = caseFolded(character);
            if (decompose) character = decomposed(character);
        }
        if (marksDropped) character = withoutNonspacingMarks(character);
        if (decompose && !character.empty()) {
            const uint8_t first = u_getCombiningClass(codePointAt(character, 0));
            reordered |= first != 0 && first < lastClass;
            const std::size_t lastStart = character.size() - (U16_IS_TRAIL(character.back()) ? 2 : 1);
            lastClass = u_getCombiningClass(codePointAt(character, lastStart));
        }
        if (character.empty()) {
            // A dropped mark belongs to the character before it, or to the one that follows it first.
            if (!withOrigins) continue;
            if (text.to.empty()) pending = std::min(pending, static_cast<std::size_t>(start));
            else text.to.back() = static_cast<uint32_t>(at);
            continue;
        }
        text.units += character;
        if (!withOrigins) continue;
        const auto from = static_cast<uint32_t>(std::min(pending, static_cast<std::size_t>(start)));
        pending = units.size();
        text.from.insert(text.from.end(), character.size(), static_cast<uint32_t>(start));
        text.from[text.from.size() - character.size()] = from;
        text.to.insert(text.to.end(), character.size(), static_cast<uint32_t>(at));
    }
    if (reordered) reorderMarks(text);
    return text;
}

StringSearch::StringSearch(std::u16string_view needle, objc::NSUInteger options)
    : options_(options),
      literal_((options & kLiteral) && !(options & (kCaseInsensitive | kDiacriticInsensitive | kWidthInsensitive))),
      needle_(literal_ ? std::u16string(needle) : Fold(needle, options, false).units) {}

std::optional<StringSearch::Match> StringSearch::literalIn(std::u16string_view units, std::size_t first,
                                                         std::size_t last) const {
    const bool backwards = options_ & kBackwards, anchored = options_ & kAnchored;
    const std::size_t n = needle_.size();
    if (n == 0 || last - first < n) return std::nullopt;
    if (anchored) {
        const std::size_t at = backwards ? last - n : first;
        if (units.compare(at, n, needle_) != 0 || splitsPair(units, at, n)) return std::nullopt;
        return Match{at, n};
    }
    std::u16string_view window = units.substr(0, last);
    if (!backwards) {
        for (std::size_t at = window.find(needle_, first); at != std::u16string_view::npos;
             at = window.find(needle_, at + 1))
            if (!splitsPair(units, at, n)) return Match{at, n};
        return std::nullopt;
    }
    for (std::size_t at = window.rfind(needle_); at != std::u16string_view::npos && at >= first;
         at = at == 0 ? std::u16string_view::npos : window.rfind(needle_, at - 1))
        if (!splitsPair(units, at, n)) return Match{at, n};
    return std::nullopt;
}

bool StringSearch::acceptsFoldedAt(const Folded& text, std::size_t at, std::size_t first, std::size_t last) const {
    const std::size_t n = needle_.size(), end = at + n;
    if (options_ & kAnchored) {
        if ((options_ & kBackwards) ? end != last : at != first) return false;
    }
    if (splitsPair(text.units, at, n)) return false;
    // Canonical equivalence: a character is not found inside a longer combining sequence.
    return (options_ & kLiteral) || end >= text.units.size() || !isMark(codePointAt(text.units, end));
}

std::optional<StringSearch::Match> StringSearch::foldedIn(const Folded& text, std::size_t first,
                                                        std::size_t last) const {
    const std::size_t n = needle_.size();
    if (n == 0 || last - first < n) return std::nullopt;
    std::u16string_view window = std::u16string_view(text.units).substr(0, last);
    std::optional<std::size_t> found;
    if (options_ & kAnchored) {
        const std::size_t at = (options_ & kBackwards) ? last - n : first;
        if (window.compare(at, n, needle_) == 0 && acceptsFoldedAt(text, at, first, last)) found = at;
    } else if (!(options_ & kBackwards)) {
        for (std::size_t at = window.find(needle_, first); at != std::u16string_view::npos && !found;
             at = window.find(needle_, at + 1))
            if (acceptsFoldedAt(text, at, first, last)) found = at;
    } else {
        for (std::size_t at = window.rfind(needle_); at != std::u16string_view::npos && at >= first && !found;
             at = at == 0 ? std::u16string_view::npos : window.rfind(needle_, at - 1))
            if (acceptsFoldedAt(text, at, first, last)) found = at;
    }
    if (!found) return std::nullopt;
    // The match's units may come out of order where marks were reordered: it covers all their origins.
    auto from = *std::min_element(text.from.begin() + *found, text.from.begin() + *found + n);
    auto to = *std::max_element(text.to.begin() + *found, text.to.begin() + *found + n);
    return Match{from, to - from};
}

std::optional<StringSearch::Match> StringSearch::In(std::u16string_view units) const {
    if (literal_) return literalIn(units, 0, units.size());
    Folded text = Fold(units, options_);
    return foldedIn(text, 0, text.units.size());
}

std::vector<StringSearch::Match> StringSearch::AllIn(std::u16string_view units) const {
    std::vector<Match> found;
    const bool backwards = options_ & kBackwards;
    Folded text;
    if (!literal_) text = Fold(units, options_);
    std::size_t first = 0, last = literal_ ? units.size() : text.units.size();
    while (first < last) {
        std::optional<Match> match = literal_ ? literalIn(units, first, last) : foldedIn(text, first, last);
        if (!match) break;
        found.push_back(*match);
        const std::size_t end = match->location + match->length;
        // The next search begins with the first unit from past the match (ends before it, backwards).
        if (literal_) {
            (backwards ? last : first) = backwards ? match->location : end;
            continue;
        }
        if (backwards) {
            while (last > first && text.to[last - 1] > match->location) --last;
        } else {
            while (first < last && text.from[first] < end) ++first;
        }
    }
    return found;
}

int StringSearch::Compare(std::u16string_view a, std::u16string_view b, objc::NSUInteger options) {
    const bool folds = !(options & kLiteral) ||
                       (options & (kCaseInsensitive | kDiacriticInsensitive | kWidthInsensitive));
    std::u16string x, y;
    if (folds) {
        x = Fold(a, options, false).units, y = Fold(b, options, false).units;
        a = x, b = y;
    }
    if (options & kNumeric) return compareNumerically(a, b);
    return sign(a.compare(b));
}

std::u16string StringSearch::UnitsOf(objc::Id string, std::size_t location, std::size_t length) {
    std::u16string units(length, u'\0');
    if (length > 0) objc::send(string, "getCharacters:range:", units.data(), UnitRange{location, length});
    return units;
}

bool StringSearch::Within(std::size_t textLength, std::size_t location, std::size_t length) {
    return location <= textLength && length <= textLength - location;
}

}  // namespace gnustep
