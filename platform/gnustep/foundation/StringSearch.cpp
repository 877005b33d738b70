#include "platform/gnustep/foundation/StringSearch.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/objc/Classes.h"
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

// A text through one of ICU's converters, with room made for what it answers when the first try is short.
template <typename Convert>
std::u16string converted(std::u16string_view units, Convert convert) {
    std::u16string out(units.size() * 3 + 8, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = convert(icu(units.data()), static_cast<int32_t>(units.size()), reinterpret_cast<UChar*>(out.data()),
                             static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        length = convert(icu(units.data()), static_cast<int32_t>(units.size()), reinterpret_cast<UChar*>(out.data()),
                         length, &status);
    }
    if (U_FAILURE(status)) return std::u16string(units);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::u16string decomposed(std::u16string_view units) {
    return converted(units, [](const UChar* in, int32_t length, UChar* out, int32_t room, UErrorCode* status) {
        return unorm2_normalize(decomposer(), in, length, out, room, status);
    });
}

// Unicode's default full case folding (ß is ss, ǰ is j with a caron).
std::u16string caseFolded(std::u16string_view units) {
    return converted(units, [](const UChar* in, int32_t length, UChar* out, int32_t room, UErrorCode* status) {
        return u_strFoldCase(out, room, in, length, U_FOLD_CASE_DEFAULT, status);
    });
}

// The ordinary form of a wide or narrow character (a full-width Latin letter, a half-width kana).
std::u16string widthFolded(UChar32 c, std::u16string_view units) {
    auto type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
    if (type != U_DT_WIDE && type != U_DT_NARROW) return std::u16string(units);
    char16_t out[8];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = unorm2_getRawDecomposition(compatibility(), c, reinterpret_cast<UChar*>(out), 8, &status);
    return U_SUCCESS(status) && length > 0 ? std::u16string(out, static_cast<std::size_t>(length))
                                           : std::u16string(units);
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

const UNormalizer2* compatibilityDecomposer() {
    UErrorCode status = U_ZERO_ERROR;
    static const UNormalizer2* nfkd = unorm2_getNFKDInstance(&status);
    return nfkd;
}

// The non-starters a character's compatibility decomposition begins and ends with, and whether it is
// nothing else.
struct NonStarters {
    int leading = 0, trailing = 0;
    bool only = false;
};

NonStarters nonStartersOf(UChar32 c) {
    UChar units[32];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = unorm2_getDecomposition(compatibilityDecomposer(), c, units, 32, &status);
    if (U_FAILURE(status) || length <= 0) {
        const int one = u_getCombiningClass(c) != 0;
        return {one, one, one == 1};
    }
    NonStarters counts{0, 0, true};
    for (int32_t at = 0; at < length;) {
        UChar32 d;
        U16_NEXT(units, at, length, d);
        if (!u_getCombiningClass(d)) {
            counts.only = false;
            break;
        }
        ++counts.leading;
    }
    for (int32_t at = length; at > 0;) {
        UChar32 d;
        U16_PREV(units, 0, at, d);
        if (!u_getCombiningClass(d)) break;
        ++counts.trailing;
    }
    return counts;
}

// Unicode's stream-safe text format lets no more than 30 non-starters follow one another: a U+034F goes
// after the 30th, and the marks on either side of it are ordered apart. Where a sequence needs one, it
// ends here, so that no sequence is put in order whole however long its run of marks.
constexpr int kMostNonStarters = 30;
// No character's decomposition holds more than three non-starters: a sequence this short never needs a cut.
constexpr std::size_t kNeverCut = kMostNonStarters / 3;

std::size_t streamSafeEnd(std::u16string_view sequence) {
    int run = 0;
    for (std::size_t at = 0; at < sequence.size();) {
        const std::size_t start = at;
        UChar32 c;
        U16_NEXT(sequence.data(), at, sequence.size(), c);
        const NonStarters counts = nonStartersOf(c);
        if (start > 0 && run + counts.leading > kMostNonStarters) return start;
        run = counts.only ? run + counts.leading : counts.trailing;
    }
    return sequence.size();
}

// What the options make of a text, one sequence at a time: a character, or without the literal option a
// composed character sequence, whose marks are put in canonical order before and after case folding.
struct Folding {
    bool caseless, width, decompose, marksDropped, composed;

    // A sequence with a run of more than 30 non-starters folds in stream-safe pieces.
    std::u16string Of(std::u16string_view sequence) const {
        if (sequence.size() <= kNeverCut) return ofPiece(sequence);
        std::u16string units;
        units.reserve(sequence.size());
        while (!sequence.empty()) {
            const std::size_t end = streamSafeEnd(sequence);
            units += ofPiece(sequence.substr(0, end));
            sequence.remove_prefix(end);
        }
        return units;
    }

private:
    std::u16string ofPiece(std::u16string_view sequence) const {
        std::u16string units;
        bool single = true;
        UChar32 c = 0;
        for (std::size_t at = 0; at < sequence.size();) {
            const std::size_t start = at;
            U16_NEXT(sequence.data(), at, sequence.size(), c);
            single = start == 0 && at == sequence.size();
            if (width) units += widthFolded(c, sequence.substr(start, at - start));
        }
        if (!width) units.assign(sequence);
        // One character that neither decomposes nor folds (most of them) stays as it is.
        if (single && units == sequence && u_getIntPropertyValue(c, UCHAR_NFD_QUICK_CHECK) == UNORM_YES &&
            !(caseless && u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED)))
            return marksDropped && u_charType(c) == U_NON_SPACING_MARK ? std::u16string() : units;
        if (decompose) units = decomposed(units);
        if (caseless) {
            units = caseFolded(units);
            if (decompose) units = decomposed(units);
        }
        if (marksDropped) units = withoutNonspacingMarks(units);
        return units;
    }
};

Folding foldingOf(objc::NSUInteger options) {
    const bool literal = options & StringSearch::kLiteral;
    return {(options & StringSearch::kCaseInsensitive) != 0, (options & StringSearch::kWidthInsensitive) != 0,
            !literal || (options & StringSearch::kDiacriticInsensitive), (options & StringSearch::kDiacriticInsensitive) != 0,
            !literal};
}

constexpr std::size_t kCachedFrom = 4096;

// The folds of the basic plane's characters met so far.
class FoldCache {
public:
    explicit FoldCache(const Folding& folding) : folding_(folding), entries_(0x10000) {}

    // Which of a thread's caches serves the options.
    static std::size_t IndexOf(const Folding& folding) {
        return folding.caseless | folding.width << 1 | folding.decompose << 2 | folding.marksDropped << 3;
    }

    std::u16string_view Of(char16_t unit) {
        Entry& entry = entries_[unit];
        if (!entry.made) {
            std::u16string folded = folding_.Of(std::u16string_view(&unit, 1));
            entry = {true, static_cast<uint8_t>(folded.size()), static_cast<uint32_t>(pool_.size())};
            pool_ += folded;
        }
        return std::u16string_view(pool_).substr(entry.offset, entry.length);
    }

private:
    struct Entry {
        bool made = false;
        uint8_t length = 0;
        uint32_t offset = 0;
    };
    Folding folding_;
    std::vector<Entry> entries_;
    std::u16string pool_;
};

void appendFold(std::u16string_view sequence, const Folding& folding, FoldCache* cache, std::u16string& out) {
    if (cache && sequence.size() == 1) out += cache->Of(sequence[0]);
    else out += folding.Of(sequence);
}

// Whether a Hangul jamo or syllable goes on the syllable of the one before it.
bool hangulJoins(char16_t before, UChar32 c) {
    if (c < 0x1100 || c > 0xD7FF || before < 0x1100 || before > 0xD7FF) return false;
    const int previous = u_getIntPropertyValue(before, UCHAR_HANGUL_SYLLABLE_TYPE),
              next = u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE);
    if (previous == U_HST_NOT_APPLICABLE || next == U_HST_NOT_APPLICABLE) return false;
    switch (previous) {
        case U_HST_LEADING_JAMO: return next != U_HST_TRAILING_JAMO;
        case U_HST_VOWEL_JAMO:
        case U_HST_LV_SYLLABLE: return next == U_HST_VOWEL_JAMO || next == U_HST_TRAILING_JAMO;
        default: return next == U_HST_TRAILING_JAMO;
    }
}

// The string's units [location, location + count) into the room given.
void readUnits(objc::Id string, std::size_t location, std::size_t count, char16_t* into) {
    static const objc::Sel getCharacters = objc::selector("getCharacters:range:");
    if (count > 0) objc::send(string, getCharacters, into, UnitRange{location, count});
}

}  // namespace

// The units of a searched text, read from the string as far as a search reaches, each unit once or twice.
class StringSearch::Source {
public:
    explicit Source(std::u16string_view units) : units_(units), size_(units.size()), hi_(units.size()) {}
    Source(objc::Id string, std::size_t location, std::size_t length, bool fromEnd)
        : string_(string), location_(location), size_(length), lo_(fromEnd ? length : 0), hi_(lo_) {}

    std::size_t Size() const { return size_; }

    // A unit and the one after it, which tell most texts from an anchored needle: a first read goes no further
    // into memory than the search may need.
    static constexpr std::size_t kFirstRead = 2;

    // Makes the units [from, to) readable (as far as the text goes).
    void Need(std::size_t from, std::size_t to) {
        to = std::min(to, size_);
        if (from < lo_ || to > hi_) grow(from, to);
    }

    char16_t operator[](std::size_t at) const { return units_[at - lo_]; }
    std::u16string_view Span(std::size_t from, std::size_t to) const { return units_.substr(from - lo_, to - from); }

private:
    // Reads at least as many units again as the buffer holds, so that a long search reads few times.
    void grow(std::size_t from, std::size_t to) {
        const std::size_t step = std::max<std::size_t>(hi_ - lo_, kFirstRead);
        const std::size_t lo = from < lo_ ? std::min(from, lo_ > step ? lo_ - step : 0) : lo_;
        const std::size_t hi = to > hi_ ? std::max(to, std::min(size_, hi_ + step)) : hi_;
        if (lo == lo_) {
            buffer_.resize(hi - lo);
        } else {
            std::u16string grown(hi - lo, u'\0');
            std::copy(buffer_.begin(), buffer_.end(), grown.begin() + static_cast<std::ptrdiff_t>(lo_ - lo));
            read(grown.data(), lo, lo_ - lo);
            buffer_ = std::move(grown);
        }
        read(buffer_.data() + (hi_ - lo), hi_, hi - hi_);
        lo_ = lo, hi_ = hi, units_ = buffer_;
    }

    void read(char16_t* into, std::size_t from, std::size_t count) const {
        readUnits(string_, location_ + from, count, into);
    }

    std::u16string_view units_;
    objc::Id string_ = nullptr;
    std::size_t location_ = 0, size_, lo_ = 0, hi_;
    std::u16string buffer_;
};

namespace {

using Source = StringSearch::Source;

// Whether the units at `at - 1` and `at` belong to one sequence: a surrogate pair, and for a composed
// search a character and a mark that follows it, or the jamo and syllables of one Hangul syllable.
bool joinsPrevious(Source& text, std::size_t at, const Folding& folding) {
    text.Need(at - 1, at + 2);
    const char16_t before = text[at - 1], unit = text[at];
    if (U16_IS_LEAD(before) && U16_IS_TRAIL(unit)) return true;
    if (!folding.composed || unit < 0x300) return false;
    UChar32 c = unit;
    if (U16_IS_LEAD(unit) && at + 1 < text.Size() && U16_IS_TRAIL(text[at + 1]))
        c = U16_GET_SUPPLEMENTARY(unit, text[at + 1]);
    // A narrow sound mark becomes a combining one when widths fold.
    return isMark(c) || (folding.width && (c == 0xFF9E || c == 0xFF9F)) || hangulJoins(before, c);
}

// The units that may go on the sequence of the unit before them in a composed search: marks, surrogates,
// Hangul jamo and syllables, and the narrow sound marks.
const std::vector<bool>& joiners() {
    static const std::vector<bool> table = [] {
        std::vector<bool> units(0x10000);
        for (UChar32 c = 0x300; c <= 0xFFFF; ++c)
            units[static_cast<std::size_t>(c)] = isMark(c) || U16_IS_SURROGATE(c) || (c >= 0x1100 && c <= 0x11FF) ||
                                                 (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
                                                 c == 0xFF9E || c == 0xFF9F;
        return units;
    }();
    return table;
}

// Whether every option set leaves a character alone as it is, and it stays first before what may follow it:
// a starter that neither decomposes (nor has a wide or narrow form) nor changes when case folded, and no
// nonspacing mark, which may be dropped.
bool staysAsIs(UChar32 c) {
    return !U_IS_SURROGATE(c) && u_getCombiningClass(c) == 0 &&
           u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE) == U_DT_NONE &&
           !u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED) && u_charType(c) != U_NON_SPACING_MARK;
}

// The same for the basic plane's units, looked up at once, and the ASCII units, of which only the case changes.
const std::vector<bool>& keptAsIs() {
    static const std::vector<bool> table = [] {
        std::vector<bool> units(0x10000);
        for (UChar32 c = 0; c <= 0xFFFF; ++c) units[static_cast<std::size_t>(c)] = c < 0x80 || staysAsIs(c);
        return units;
    }();
    return table;
}

bool isBoundary(Source& text, std::size_t at, const Folding& folding) {
    return at == 0 || at >= text.Size() || !joinsPrevious(text, at, folding);
}

std::size_t sequenceEnd(Source& text, std::size_t at, const Folding& folding) {
    std::size_t end = at + 1;
    while (end < text.Size() && joinsPrevious(text, end, folding)) ++end;
    return end;
}

// An ASCII unit as the options see it, of which only the case changes; other units as they are.
char16_t asciiFolded(char16_t unit, const Folding& folding) {
    return (folding.caseless && unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 0x20) : unit;
}

// The unit that follows `at`, or none past the end.
char16_t unitAfter(Source& text, std::size_t at) { return at + 1 < text.Size() ? text[at + 1] : u'\0'; }

// The fold of the unit at `at` where it is an ASCII sequence alone.
std::optional<char16_t> asciiFoldAt(Source& text, std::size_t at, const Folding& folding) {
    text.Need(at, at + 2);
    const char16_t unit = text[at];
    if (unit >= 0x80 || unitAfter(text, at) >= 0x300) return std::nullopt;
    return asciiFolded(unit, folding);
}

// The end of the sequence that starts at `at`, and its fold appended to `out`.
std::size_t foldNext(Source& text, std::size_t at, const Folding& folding, FoldCache* cache, std::u16string& out) {
    if (const std::optional<char16_t> fold = asciiFoldAt(text, at, folding)) {
        out += *fold;
        return at + 1;
    }
    const std::size_t end = sequenceEnd(text, at, folding);
    appendFold(text.Span(at, end), folding, cache, out);
    return end;
}

// Whether a unit followed by `next` is a sequence alone, as most are.
bool isAlone(char16_t unit, char16_t next, const Folding& folding, const std::vector<bool>& joining) {
    return !U16_IS_SURROGATE(unit) && !(folding.composed ? joining[next] : U16_IS_TRAIL(next));
}

// The folded units of a stretch of a text's whole sequences, with where each sequence begins in both.
struct Window {
    std::u16string units;
    std::vector<uint32_t> folded, from;
    std::size_t begin = 0, end = 0;

    void Reset(std::size_t at) {
        units.clear(), folded.clear(), from.clear();
        begin = end = at;
    }

    // Folds sequences on until `until` units of the text are folded or it ends.
    void Extend(Source& text, const Folding& folding, FoldCache* cache, std::size_t until) {
        const std::size_t size = text.Size();
        until = std::min(until, size);
        const std::vector<bool>& joining = joiners();
        folded.reserve(folded.size() + (until - end)), from.reserve(from.size() + (until - end));
        while (end < until) {
            // A unit that is a sequence alone, as most are, folds without looking further.
            text.Need(end, until + 1);
            const std::u16string_view run = text.Span(end, std::min(until + 1, size));
            std::size_t at = 0;
            for (const std::size_t stop = until - end; at < stop; ++at) {
                const char16_t unit = run[at], next = at + 1 < run.size() ? run[at + 1] : u'\0';
                if (!isAlone(unit, next, folding, joining)) break;
                folded.push_back(static_cast<uint32_t>(units.size()));
                from.push_back(static_cast<uint32_t>(end + at));
                if (unit < 0x80) {
                    units.push_back(asciiFolded(unit, folding));
                } else if (cache) {
                    const std::u16string_view fold = cache->Of(unit);
                    if (fold.size() == 1) units.push_back(fold[0]);
                    else units.append(fold);
                } else {
                    units += folding.Of(std::u16string_view(&unit, 1));
                }
            }
            end += at;
            if (end == until) break;
            folded.push_back(static_cast<uint32_t>(units.size()));
            from.push_back(static_cast<uint32_t>(end));
            end = foldNext(text, end, folding, cache, units);
        }
    }

    // The sequence that holds folded unit `at`: the last one that begins at or before it.
    std::size_t SequenceOf(std::size_t at) const {
        return static_cast<std::size_t>(std::upper_bound(folded.begin(), folded.end(), at) - folded.begin()) - 1;
    }
    std::size_t TextAt(std::size_t sequence) const { return sequence < from.size() ? from[sequence] : end; }
};

}  // namespace

// What a thread's searches keep from one to the next, reached once a search: the folded characters of long
// texts, the needle last folded, and the room a search folds its text into.
struct StringSearch::Scratch {
    // The cache for the options, kept for the thread's life, so later texts fold at once too.
    FoldCache& CacheFor(const Folding& folding) {
        std::unique_ptr<FoldCache>& cache = caches[FoldCache::IndexOf(folding)];
        if (!cache) cache = std::make_unique<FoldCache>(folding);
        return *cache;
    }

    // The needle as the options see it: a loop of finds folds its needle once. The needle is compared
    // whole, as a mutable string may hold other units at the next find.
    std::u16string_view FoldedNeedle(std::u16string_view needle, objc::NSUInteger options) {
        if (!needleMade || needleOptions != options || needleUnits != needle) {
            StringSearch::FoldInto(foldedNeedle, needle, options, false);
            needleUnits.assign(needle), needleOptions = options, needleMade = true;
        }
        return foldedNeedle.units;
    }

    std::unique_ptr<FoldCache> caches[16];
    std::u16string needleUnits;
    objc::NSUInteger needleOptions = 0;
    StringSearch::Folded foldedNeedle;
    bool needleMade = false;
    Window window;
};

namespace {

using Scratch = StringSearch::Scratch;

Scratch& scratch() {
    thread_local Scratch own;
    return own;
}

FoldCache* cacheFor(std::size_t length, const Folding& folding, Scratch& own) {
    return length > kCachedFrom ? &own.CacheFor(folding) : nullptr;
}

FoldCache* cacheFor(std::size_t length, const Folding& folding) {
    return length > kCachedFrom ? cacheFor(length, folding, scratch()) : nullptr;
}

bool splitsPair(std::u16string_view units, std::size_t at) {
    return at > 0 && at < units.size() && U16_IS_LEAD(units[at - 1]) && U16_IS_TRAIL(units[at]);
}

// A text's folded units one by one.
class FoldedStream {
public:
    FoldedStream(std::u16string_view units, const Folding& folding)
        : units_(units), text_(units), folding_(folding), cache_(cacheFor(units.size(), folding)) {}

    // The next folded unit, or -1 past the end.
    int Next() {
        while (pendingAt_ == pending_.size()) {
            if (at_ == text_.Size()) return -1;
            pending_.clear(), pendingAt_ = 0;
            at_ = foldNext(text_, at_, folding_, cache_, pending_);
        }
        return pending_[pendingAt_++];
    }

    // Passes over what both go on with that folds alike unit for unit: equal units, and ASCII letters that
    // differ in case alone, up to where a sequence begins in both.
    static void SkipAlike(FoldedStream& x, FoldedStream& y) {
        if (x.pendingAt_ != x.pending_.size() || y.pendingAt_ != y.pending_.size()) return;
        const bool caseless = x.folding_.caseless;
        std::u16string_view a = x.units_.substr(x.at_), b = y.units_.substr(y.at_);
        std::size_t i = 0;
        for (const std::size_t shortest = std::min(a.size(), b.size()); i < shortest; ++i) {
            const char16_t p = a[i], q = b[i];
            if (p != q && (!caseless || p >= 0x80 || q >= 0x80 || (p | 0x20) != (q | 0x20) || (p | 0x20) < u'a' ||
                           (p | 0x20) > u'z'))
                break;
        }
        while (i > 0 && !(isBoundary(x.text_, x.at_ + i, x.folding_) && isBoundary(y.text_, y.at_ + i, y.folding_))) --i;
        x.at_ += i, y.at_ += i;
    }

private:
    std::u16string_view units_;
    Source text_;
    Folding folding_;
    FoldCache* cache_;
    std::size_t at_ = 0, pendingAt_ = 0;
    std::u16string pending_;
};

int compareFolded(std::u16string_view a, std::u16string_view b, const Folding& folding) {
    FoldedStream x(a, folding), y(b, folding);
    for (;;) {
        FoldedStream::SkipAlike(x, y);
        const int p = x.Next(), q = y.Next();
        if (p != q) return p < q ? -1 : 1;
        if (p < 0) return 0;
    }
}

// Whether the unit at `at` goes on a run of digits (which a numeric compare reads whole).
bool continuesDigits(std::u16string_view units, std::size_t at) {
    if (at == 0 || at >= units.size()) return false;
    std::size_t before = at - 1;
    if (U16_IS_TRAIL(units[before]) && before > 0) --before;
    return u_charType(codePointAt(units, before)) == U_DECIMAL_DIGIT_NUMBER &&
           u_charType(codePointAt(units, at)) == U_DECIMAL_DIGIT_NUMBER;
}

// How many leading units two texts share, up to where a sequence begins in both.
std::size_t sharedStart(std::u16string_view a, std::u16string_view b, const Folding& folding, bool numeric) {
    const std::size_t shortest = std::min(a.size(), b.size());
    std::size_t at = static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + shortest, b.begin()).first - a.begin());
    Source x(a), y(b);
    while (at > 0 && !(isBoundary(x, at, folding) && isBoundary(y, at, folding) &&
                       !(numeric && (continuesDigits(a, at) || continuesDigits(b, at)))))
        --at;
    return at;
}

}  // namespace

StringSearch::Folded StringSearch::Fold(std::u16string_view units, objc::NSUInteger options, bool withOrigins) {
    Folded text;
    FoldInto(text, units, options, withOrigins);
    return text;
}

void StringSearch::FoldInto(Folded& text, std::u16string_view units, objc::NSUInteger options, bool withOrigins) {
    const Folding folding = foldingOf(options);
    FoldCache* cache = cacheFor(units.size(), folding);
    Source source(units);
    text.units.clear(), text.from.clear(), text.to.clear();
    text.units.reserve(units.size());
    if (withOrigins) text.from.reserve(units.size()), text.to.reserve(units.size());
    std::size_t pending = units.size();  // where sequences that fold to nothing before any kept unit begin
    for (std::size_t at = 0; at < units.size();) {
        const std::size_t made = text.units.size(), next = foldNext(source, at, folding, cache, text.units);
        if (withOrigins) {
            if (text.units.size() == made) {
                // A sequence that folds to nothing belongs to the one before it, or to the first that follows.
                if (text.to.empty()) pending = std::min(pending, at);
                else text.to.back() = static_cast<uint32_t>(next);
            } else {
                text.from.push_back(static_cast<uint32_t>(std::min(pending, at)));
                text.to.push_back(static_cast<uint32_t>(next));
                for (std::size_t more = made + 1; more < text.units.size(); ++more) {
                    text.from.push_back(static_cast<uint32_t>(at));
                    text.to.push_back(static_cast<uint32_t>(next));
                }
                pending = units.size();
            }
        }
        at = next;
    }
}

namespace {

// A match that starts at `start` begins earlier by the needle's own leading units that fold to nothing, where
// the text holds them just before it (and a sequence may begin there): a needle that occurs as it stands is
// found where it stands, while other units folded away before a match stay out of it.
std::size_t withOwnLeadingUnits(Source& text, std::size_t start, std::u16string_view needle, const Folding& folding) {
    if (start == 0 || !folding.marksDropped) return start;
    Source units(needle);
    std::u16string folded;
    std::size_t own = 0;
    while (own < needle.size() && folded.empty()) {
        const std::size_t next = foldNext(units, own, folding, nullptr, folded);
        if (folded.empty()) own = next;
    }
    if (own == 0 || own > start) return start;
    text.Need(start - own, start + 1);
    const bool held = text.Span(start - own, start) == needle.substr(0, own);
    return held && isBoundary(text, start - own, folding) ? start - own : start;
}

}  // namespace

StringSearch::StringSearch(std::u16string_view needle, objc::NSUInteger options)
    : options_(options),
      literal_((options & kLiteral) && !(options & (kCaseInsensitive | kDiacriticInsensitive | kWidthInsensitive))),
      original_(needle) {}

// The needle as it is, starting and ending where sequences of the text do.
std::optional<StringSearch::Match> StringSearch::literalIn(Source& text, std::u16string_view needle) const {
    const bool backwards = options_ & kBackwards, anchored = options_ & kAnchored;
    const Folding folding = foldingOf(options_);
    const std::size_t n = needle.size(), size = text.Size();
    if (n == 0 || size < n) return std::nullopt;
    auto matchAt = [&](std::size_t at) -> std::optional<Match> {
        if (!isBoundary(text, at, folding) || !isBoundary(text, at + n, folding)) return std::nullopt;
        return Match{at, n};
    };
    if (anchored) {
        const std::size_t at = backwards ? size - n : 0;
        // Most texts differ in the first unit, which the first read holds.
        text.Need(at, at + 1);
        if (text[at] != needle[0]) return std::nullopt;
        text.Need(at > 0 ? at - 1 : 0, at + n + 1);
        return text.Span(at, at + n) == needle ? matchAt(at) : std::nullopt;
    }
    // Ever longer stretches from the start (the end, backwards), each searched where the last one was not.
    for (std::size_t reach = std::max<std::size_t>(2 * n, 256), scan = 0;; reach *= 2) {
        if (!backwards) {
            const std::size_t end = std::min(size, reach);
            text.Need(0, end + 2);
            const std::u16string_view searched = text.Span(0, end);
            for (std::size_t at = searched.find(needle, scan); at != std::u16string_view::npos;
                 at = searched.find(needle, at + 1))
                if (auto match = matchAt(at)) return match;
            if (end == size) return std::nullopt;
            scan = end - n + 1;
        } else {
            const std::size_t begin = size > reach ? size - reach : 0;
            text.Need(begin > 0 ? begin - 1 : 0, size);
            const std::u16string_view searched = text.Span(begin, size);
            for (std::size_t at = searched.rfind(needle); at != std::u16string_view::npos;
                 at = at == 0 ? std::u16string_view::npos : searched.rfind(needle, at - 1))
                if (auto match = matchAt(begin + at)) return match;
            if (begin == 0) return std::nullopt;
        }
    }
}

// The folded needle in the text folded as the search goes: from the start and no further than its match,
// from the end backwards, and anchored only as far as the needle reaches with what follows it.
std::optional<StringSearch::Match> StringSearch::foldedIn(Source& text, std::u16string_view needle,
                                                           Scratch& own) const {
    const bool backwards = options_ & kBackwards, anchored = options_ & kAnchored;
    const Folding folding = foldingOf(options_);
    const std::size_t n = needle.size(), size = text.Size();
    FoldCache* cache = cacheFor(size, folding, own);
    Window& window = own.window;
    // The match at folded unit `at`, where its ends fall where a match may start and end: between
    // sequences when composed, else anywhere but inside a pair; it holds the sequences its units come from.
    auto matchAt = [&](std::size_t at) -> std::optional<Match> {
        const std::u16string_view units = window.units;
        const std::size_t end = at + n;
        if (units.compare(at, n, needle) != 0 || splitsPair(units, at) || splitsPair(units, end))
            return std::nullopt;
        const std::size_t first = window.SequenceOf(at);
        if (folding.composed && window.folded[first] != at) return std::nullopt;
        const std::size_t start =
            withOwnLeadingUnits(text, anchored && !backwards ? window.begin : window.from[first], original_, folding);
        if (end == units.size()) return Match{start, window.end - start};
        const std::size_t last = window.SequenceOf(end);
        if (window.folded[last] == end) return Match{start, window.from[last] - start};
        if (folding.composed) return std::nullopt;
        return Match{start, window.TextAt(last + 1) - start};
    };
    if (!backwards) {
        window.Reset(0);
        // Anchored, a few units at first: most places differ from the needle at once.
        for (std::size_t reach = anchored ? 2 : std::max<std::size_t>(2 * n, 64), scan = 0;; reach *= 2) {
            window.Extend(text, folding, cache, window.end + reach);
            const bool whole = window.end == size;
            const std::u16string_view units = window.units;
            // A match that reaches the last folded unit waits for what follows, unless the text ends there.
            const std::size_t limit = whole ? units.size() : units.empty() ? 0 : units.size() - 1;
            if (anchored) {
                if (limit >= n || whole) return limit >= n ? matchAt(0) : std::nullopt;
                if (units.compare(0, units.size(), needle, 0, units.size()) != 0) return std::nullopt;
                continue;
            }
            const std::u16string_view searched = units.substr(0, limit);
            for (std::size_t at = searched.find(needle, scan); at != std::u16string_view::npos;
                 at = searched.find(needle, at + 1))
                if (auto match = matchAt(at)) return match;
            if (whole) return std::nullopt;
            scan = limit >= n ? limit - n + 1 : 0;
        }
    }
    for (std::size_t reach = anchored ? 2 : std::max<std::size_t>(2 * n, 64);; reach *= 2) {
        std::size_t begin = size > reach ? size - reach : 0;
        while (!isBoundary(text, begin, folding)) --begin;
        window.Reset(begin);
        window.Extend(text, folding, cache, size);
        const std::u16string_view units = window.units;
        if (anchored) {
            if (units.size() >= n) return matchAt(units.size() - n);
            if (begin == 0 || needle.compare(n - units.size(), units.size(), units) != 0) return std::nullopt;
            continue;
        }
        for (std::size_t at = units.rfind(needle); at != std::u16string_view::npos;
             at = at == 0 ? std::u16string_view::npos : units.rfind(needle, at - 1))
            if (auto match = matchAt(at)) return match;
        if (begin == 0) return std::nullopt;
    }
}

namespace {

// The first unit of the fold of a sequence that starts with `unit` and `next`, where no folding is needed to
// know it: that of a starter every option set keeps (an ASCII unit but for its case), which stays first
// whatever marks follow it.
std::optional<char16_t> keptFirstUnit(char16_t unit, char16_t next, const Folding& folding) {
    if (U16_IS_LEAD(unit) && U16_IS_TRAIL(next))
        return staysAsIs(U16_GET_SUPPLEMENTARY(unit, next)) ? std::optional<char16_t>(unit) : std::nullopt;
    // One look-up for most units, which leaves no branch on whether they are ASCII to guess.
    return keptAsIs()[unit] ? std::optional<char16_t>(asciiFolded(unit, folding)) : std::nullopt;
}

// Whether the text's first sequence folds to units that do not start with the needle's first folded unit: a
// starter every option set keeps, or in a long text a unit alone whose fold the thread's cache knows
// (reached through `own`, which it sets).
bool startsOtherwise(Source& text, char16_t first, const Folding& folding, Scratch*& own) {
    const std::size_t size = text.Size();
    text.Need(0, 2);
    const char16_t unit = text[0], next = unitAfter(text, 0);
    if (const std::optional<char16_t> start = keptFirstUnit(unit, next, folding)) return *start != first;
    if (size <= kCachedFrom || !isAlone(unit, next, folding, joiners())) return false;
    if (!own) own = &scratch();
    const std::u16string_view fold = own->CacheFor(folding).Of(unit);
    return !fold.empty() && fold[0] != first;
}

}  // namespace

std::optional<StringSearch::Match> StringSearch::in(Source& text) const {
    if (literal_) return literalIn(text, original_);
    const Folding folding = foldingOf(options_);
    const bool fromStart = (options_ & kAnchored) && !(options_ & kBackwards) && text.Size() > 0;
    // Most needles start with a unit that starts their fold too: most texts are told from them unfolded.
    const std::optional<char16_t> first =
        fromStart && !original_.empty()
            ? keptFirstUnit(original_[0], original_.size() > 1 ? original_[1] : u'\0', folding)
            : std::nullopt;
    Scratch* own = nullptr;
    if (first && startsOtherwise(text, *first, folding, own)) return std::nullopt;
    if (!own) own = &scratch();
    // A copy, which a find made while this one reads its string cannot change.
    const std::u16string needle(own->FoldedNeedle(original_, options_));
    // A needle the options fold away entirely is still found where it stands as it is.
    if (needle.empty()) return literalIn(text, original_);
    if (fromStart && !first && startsOtherwise(text, needle[0], folding, own)) return std::nullopt;
    return foldedIn(text, needle, *own);
}

std::optional<StringSearch::Match> StringSearch::In(std::u16string_view units) const {
    Source text(units);
    return in(text);
}

std::optional<StringSearch::Match> StringSearch::In(objc::Id string, std::size_t location, std::size_t length) const {
    Source text(string, location, length, options_ & kBackwards);
    return in(text);
}

std::vector<StringSearch::Match> StringSearch::AllIn(std::u16string_view units) const {
    std::vector<Match> found;
    const bool backwards = options_ & kBackwards;
    // The next search begins where the last match ends (ends where it begins, backwards).
    for (std::size_t first = 0, last = units.size(); first < last;) {
        Source text(units.substr(first, last - first));
        std::optional<Match> match = in(text);
        if (!match) break;
        match->location += first;
        found.push_back(*match);
        if (backwards) last = match->location;
        else first = match->location + match->length;
    }
    return found;
}

int StringSearch::Compare(std::u16string_view a, std::u16string_view b, objc::NSUInteger options) {
    return ForcedOrder(compareLoosely(a, b, options), a, b, options);
}

int StringSearch::ForcedOrder(int answer, std::u16string_view a, std::u16string_view b, objc::NSUInteger options) {
    return answer == 0 && (options & kForcedOrdering) ? sign(a.compare(b)) : answer;
}

int StringSearch::compareLoosely(std::u16string_view a, std::u16string_view b, objc::NSUInteger options) {
    const bool folds = !(options & kLiteral) ||
                       (options & (kCaseInsensitive | kDiacriticInsensitive | kWidthInsensitive));
    const bool numeric = options & kNumeric;
    const Folding folding = foldingOf(options);
    // What both begin with folds alike, up to where a sequence begins in both.
    const std::size_t shared = sharedStart(a, b, folding, numeric);
    a.remove_prefix(shared), b.remove_prefix(shared);
    if (!folds) return numeric ? compareNumerically(a, b) : sign(a.compare(b));
    // Without digit runs the texts are folded only as far as they agree.
    if (!numeric) return compareFolded(a, b, folding);
    thread_local Folded x, y;
    FoldInto(x, a, options, false), FoldInto(y, b, options, false);
    return compareNumerically(x.units, y.units);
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
    readUnits(string, location, length, units.data());
    return units;
}

bool StringSearch::Within(std::size_t textLength, std::size_t location, std::size_t length) {
    return location <= textLength && length <= textLength - location;
}

}  // namespace gnustep
