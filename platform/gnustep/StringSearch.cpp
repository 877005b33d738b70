#include "platform/gnustep/StringSearch.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/objc/NativeStrings.h"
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

// What the options make of one character: its width form, canonical decomposition, case folding, marks.
struct Folding {
    bool caseless, width, decompose, marksDropped;

    std::u16string Of(UChar32 c, std::u16string_view original) const {
        std::u16string character(original);
        if (width) character = widthFolded(c, character);
        if (decompose && u_getIntPropertyValue(c, UCHAR_NFD_QUICK_CHECK) != UNORM_YES) character = decomposed(character);
        if (caseless && u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED)) {
            character = caseFolded(character);
            if (decompose) character = decomposed(character);
        }
        if (marksDropped) character = withoutNonspacingMarks(character);
        return character;
    }
};

// A folded character with the combining classes at its two ends, which tell where marks need reordering.
struct FoldedCharacter {
    std::u16string_view units;
    uint8_t firstClass = 0, lastClass = 0;

    static FoldedCharacter Classified(std::u16string_view units) {
        if (units.empty()) return {};
        const std::size_t lastStart = units.size() - (U16_IS_TRAIL(units.back()) && units.size() > 1 ? 2 : 1);
        return {units, u_getCombiningClass(codePointAt(units, 0)), u_getCombiningClass(codePointAt(units, lastStart))};
    }
};

constexpr std::size_t kCachedFrom = 4096;

// The folds of the basic plane's characters met so far in one text.
class FoldCache {
public:
    explicit FoldCache(const Folding& folding) : folding_(folding), entries_(0x10000) {}

    // The thread's cache for the options: kept for the thread's life, so later texts fold at once too.
    static FoldCache& For(const Folding& folding) {
        thread_local std::unique_ptr<FoldCache> caches[16];
        std::unique_ptr<FoldCache>& cache = caches[folding.caseless | folding.width << 1 | folding.decompose << 2 |
                                                   folding.marksDropped << 3];
        if (!cache) cache = std::make_unique<FoldCache>(folding);
        return *cache;
    }

    FoldedCharacter Of(UChar32 c) {
        Entry& entry = entries_[static_cast<std::size_t>(c)];
        if (!entry.made) {
            const char16_t unit = static_cast<char16_t>(c);
            std::u16string folded = folding_.Of(c, std::u16string_view(&unit, 1));
            FoldedCharacter classified = FoldedCharacter::Classified(folded);
            entry = {true, static_cast<uint8_t>(folded.size()), classified.firstClass, classified.lastClass,
                     static_cast<uint32_t>(pool_.size())};
            pool_ += folded;
        }
        return {std::u16string_view(pool_).substr(entry.offset, entry.length), entry.firstClass, entry.lastClass};
    }

private:
    struct Entry {
        bool made = false;
        uint8_t length = 0, firstClass = 0, lastClass = 0;
        uint32_t offset = 0;
    };
    Folding folding_;
    std::vector<Entry> entries_;
    std::u16string pool_;
};

// One character's fold: from the cache where there is one, else into `uncached`.
FoldedCharacter foldedCharacter(UChar32 c, std::u16string_view original, const Folding& folding, FoldCache* cache,
                                std::u16string& uncached) {
    if (cache && c <= 0xFFFF) return cache->Of(c);
    uncached = folding.Of(c, original);
    return FoldedCharacter::Classified(uncached);
}

// The folding of the options, and the thread's cache of it for a text long enough to meet its characters again.
Folding foldingOf(objc::NSUInteger options) {
    return {(options & StringSearch::kCaseInsensitive) != 0, (options & StringSearch::kWidthInsensitive) != 0,
            !(options & StringSearch::kLiteral) || (options & StringSearch::kDiacriticInsensitive),
            (options & StringSearch::kDiacriticInsensitive) != 0};
}

FoldCache* cacheFor(std::u16string_view units, const Folding& folding) {
    return units.size() > kCachedFrom ? &FoldCache::For(folding) : nullptr;
}

// A text's folded units one by one, where each character folds alone (nothing is decomposed, so no marks
// are reordered): the same units as a whole fold, without making them all when two texts differ early.
class FoldedUnits {
public:
    FoldedUnits(std::u16string_view units, const Folding& folding)
        : units_(units), folding_(folding), cache_(cacheFor(units, folding)) {}

    // The next folded unit, or -1 past the end.
    int Next() {
        while (pendingAt_ == pending_.size()) {
            if (at_ == units_.size()) return -1;
            const char16_t unit = units_[at_];
            if (unit < 0x80) {  // as a whole fold does: nothing but letter case changes an ASCII character
                ++at_;
                return (folding_.caseless && unit >= u'A' && unit <= u'Z') ? unit + 0x20 : unit;
            }
            const std::size_t start = at_;
            UChar32 c;
            U16_NEXT(units_.data(), at_, units_.size(), c);
            pending_ = foldedCharacter(c, units_.substr(start, at_ - start), folding_, cache_, uncached_).units;
            pendingAt_ = 0;
        }
        return pending_[pendingAt_++];
    }

    // Passes over what two texts both go on with that folds alike unit for unit: equal whole characters, and
    // ASCII letters that differ in case alone.
    static void SkipAlike(FoldedUnits& x, FoldedUnits& y) {
        if (x.pendingAt_ != x.pending_.size() || y.pendingAt_ != y.pending_.size()) return;
        const bool caseless = x.folding_.caseless;
        std::u16string_view a = x.units_, b = y.units_;
        std::size_t i = x.at_, j = y.at_;
        while (i < a.size() && j < b.size()) {
            const char16_t p = a[i], q = b[j];
            if (p == q) {
                if (!U16_IS_LEAD(p)) {
                    ++i, ++j;
                    continue;
                }
                // A lead unit: the same character only where what follows it is the same in both.
                if (i + 1 == a.size() || j + 1 == b.size() || a[i + 1] != b[j + 1]) break;
                const std::size_t step = U16_IS_TRAIL(a[i + 1]) ? 2 : 1;
                i += step, j += step;
                continue;
            }
            if (!caseless || p >= 0x80 || q >= 0x80 || (p | 0x20) != (q | 0x20) || (p | 0x20) < u'a' ||
                (p | 0x20) > u'z')
                break;
            ++i, ++j;
        }
        x.at_ = i, y.at_ = j;
    }

private:
    std::u16string_view units_;
    Folding folding_;
    FoldCache* cache_;
    std::size_t at_ = 0, pendingAt_ = 0;
    std::u16string_view pending_;
    std::u16string uncached_;
};

// Two texts in the order of their folded units, where each character folds alone.
int compareFoldedAlone(std::u16string_view a, std::u16string_view b, objc::NSUInteger options) {
    const Folding folding = foldingOf(options);
    FoldedUnits x(a, folding), y(b, folding);
    for (;;) {
        FoldedUnits::SkipAlike(x, y);
        const int p = x.Next(), q = y.Next();
        if (p != q) return p < q ? -1 : 1;
        if (p < 0) return 0;
    }
}

// Whether the character at `at` folds the same whatever precedes it: it starts no surrogate pair's second
// half, combines with nothing before it, is no wide or narrow form (a narrow sound mark becomes a combining
// one) and continues no digit run.
bool foldsAlone(std::u16string_view units, std::size_t at, objc::NSUInteger options) {
    if (at >= units.size()) return true;
    if (at > 0 && U16_IS_LEAD(units[at - 1]) && U16_IS_TRAIL(units[at])) return false;
    const UChar32 c = codePointAt(units, at);
    if (c >= 0x80 && (!unorm2_hasBoundaryBefore(decomposer(), c) || (c >= 0xFF00 && c <= 0xFFEF))) return false;
    if (!(options & StringSearch::kNumeric) || at == 0) return true;
    std::size_t before = at - 1;
    if (U16_IS_TRAIL(units[before]) && before > 0) --before;
    return !(u_charType(codePointAt(units, before)) == U_DECIMAL_DIGIT_NUMBER &&
             u_charType(c) == U_DECIMAL_DIGIT_NUMBER);
}

// How many leading units two texts share that fold alike.
std::size_t sharedStart(std::u16string_view a, std::u16string_view b, objc::NSUInteger options) {
    const std::size_t shortest = std::min(a.size(), b.size());
    std::size_t at = static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + shortest, b.begin()).first - a.begin());
    while (at > 0 && !(foldsAlone(a, at, options) && foldsAlone(b, at, options))) --at;
    return at;
}

// The thread's folded text of the last search, whose room the next one reuses.
StringSearch::Folded& scratch() {
    thread_local StringSearch::Folded text;
    return text;
}

}  // namespace

StringSearch::Folded StringSearch::Fold(std::u16string_view units, objc::NSUInteger options, bool withOrigins) {
    Folded text;
    FoldInto(text, units, options, withOrigins);
    return text;
}

void StringSearch::FoldInto(Folded& text, std::u16string_view units, objc::NSUInteger options, bool withOrigins) {
    const Folding folding = foldingOf(options);
    // A long text meets the same characters again and again: each is folded once a thread.
    FoldCache* cache = cacheFor(units, folding);
    text.units.clear(), text.from.clear(), text.to.clear();
    text.units.reserve(units.size());
    if (withOrigins) text.from.reserve(units.size()), text.to.reserve(units.size());
    std::size_t pending = units.size();  // where marks dropped before any unit was kept begin
    bool reordered = false;
    uint8_t lastClass = 0;
    std::u16string uncached;
    const int32_t length = static_cast<int32_t>(units.size());
    for (int32_t at = 0; at < length;) {
        const int32_t start = at;
        const char16_t unit = units[static_cast<std::size_t>(at)];
        if (unit < 0x80) {  // nothing but letter case changes an ASCII character
            ++at;
            text.units += (folding.caseless && unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 0x20) : unit;
            lastClass = 0;
            if (!withOrigins) continue;
            text.from.push_back(static_cast<uint32_t>(std::min(pending, static_cast<std::size_t>(start))));
            text.to.push_back(static_cast<uint32_t>(at));
            pending = units.size();
            continue;
        }
        UChar32 c;
        U16_NEXT(units.data(), at, length, c);
        const FoldedCharacter character = foldedCharacter(
            c, units.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)), folding, cache,
            uncached);
        if (folding.decompose && !character.units.empty()) {
            reordered |= character.firstClass != 0 && character.firstClass < lastClass;
            lastClass = character.lastClass;
        }
        if (character.units.empty()) {
            // A dropped mark belongs to the character before it, or to the one that follows it first.
            if (!withOrigins) continue;
            if (text.to.empty()) pending = std::min(pending, static_cast<std::size_t>(start));
            else text.to.back() = static_cast<uint32_t>(at);
            continue;
        }
        text.units += character.units;
        if (!withOrigins) continue;
        text.from.push_back(static_cast<uint32_t>(std::min(pending, static_cast<std::size_t>(start))));
        text.to.push_back(static_cast<uint32_t>(at));
        for (std::size_t more = 1; more < character.units.size(); ++more) {
            text.from.push_back(static_cast<uint32_t>(start));
            text.to.push_back(static_cast<uint32_t>(at));
        }
        pending = units.size();
    }
    if (reordered) reorderMarks(text);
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
    Folded& text = scratch();
    FoldInto(text, units, options_, true);
    return foldedIn(text, 0, text.units.size());
}

std::vector<StringSearch::Match> StringSearch::AllIn(std::u16string_view units) const {
    std::vector<Match> found;
    const bool backwards = options_ & kBackwards;
    Folded& text = scratch();
    if (!literal_) FoldInto(text, units, options_, true);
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
    // What both begin with folds alike, up to where a character may join what follows it.
    const std::size_t shared = sharedStart(a, b, options);
    a.remove_prefix(shared), b.remove_prefix(shared);
    // Literal folds without digit runs take each character alone: the texts are folded only as far as they agree.
    if (folds && (options & kLiteral) && !(options & (kDiacriticInsensitive | kNumeric)))
        return compareFoldedAlone(a, b, options);
    thread_local Folded x, y;
    if (folds) {
        FoldInto(x, a, options, false), FoldInto(y, b, options, false);
        a = x.units, b = y.units;
    }
    if (options & kNumeric) return compareNumerically(a, b);
    return sign(a.compare(b));
}

int StringSearch::Compare(objc::Id a, std::size_t location, std::size_t length, objc::Id b,
                          objc::NSUInteger options) {
    // GNUstep's literal compare is the plain unit order, and reads its strings in place.
    if ((options & (kLiteral | kCaseInsensitive | kNumeric | kDiacriticInsensitive | kWidthInsensitive)) == kLiteral &&
        b)
        return sign(static_cast<int>(
            objc::send<objc::NSInteger>(a, "compare:options:range:", b, kLiteral, UnitRange{location, length})));
    return Compare(UnitsOf(a, location, length), objc::charactersOf(b), options);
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
