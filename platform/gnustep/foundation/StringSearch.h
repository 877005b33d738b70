#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objc/Runtime.h"

namespace gnustep {

// The layer's one search and compare of UTF-16 text under Foundation's string options, over ICU, so that
// the CF functions and the NSString wrappers answer alike whatever GNUstep's own methods would say.
// Without the literal option a text is compared by canonical equivalence, NFD(fold(NFD(X))) caseless, and a
// match starts and ends only between composed character sequences (a base with its marks, a Hangul
// syllable); case folding is Unicode's default full folding; diacritic-insensitive drops nonspacing marks
// after decomposition; width-insensitive takes the wide and narrow forms for their ordinary ones; numeric
// compares take a run of decimal digits of any script by its value. Matches are answered in the caller's
// units: a match never splits a surrogate pair or leaves the searched units, and a needle that occurs as it
// is is found under every option. A search reads and folds the text only as far as it goes.
class StringSearch {
public:
    // Foundation's option bits (NSStringCompareOptions) the engine reads; others are ignored.
    static constexpr objc::NSUInteger kCaseInsensitive = 1, kLiteral = 2, kBackwards = 4, kAnchored = 8,
                                      kNumeric = 64, kDiacriticInsensitive = 128, kWidthInsensitive = 256;
    static constexpr objc::NSUInteger kForcedOrdering = 512;

    struct Match {
        std::size_t location = 0, length = 0;
        bool operator==(const Match&) const = default;
    };

    StringSearch(std::u16string_view needle, objc::NSUInteger options);

    // The first match in the units (the last one backwards; anchored, only one that starts them, or ends
    // them backwards), counted from the first unit; nothing for an empty needle.
    std::optional<Match> In(std::u16string_view units) const;
    // The same in a range of an NSString, reading only as much of it as the search needs; the caller has
    // checked the range.
    std::optional<Match> In(objc::Id string, std::size_t location, std::size_t length) const;
    // Every match in order of the search's direction, each search going on past the last match.
    std::vector<Match> AllIn(std::u16string_view units) const;

    // -1, 0 or 1 as a orders before, with or after b. A total order: numeric runs sit where the ASCII
    // digits would among the other units.
    static int Compare(std::u16string_view a, std::u16string_view b, objc::NSUInteger options);

    // A range of an NSString against another NSString, as Compare; the caller has checked the range.
    static int Compare(objc::Id a, std::size_t location, std::size_t length, objc::Id b, objc::NSUInteger options);

    // A compare's answer under a forced order: texts the options take for equal but whose units differ are
    // ordered by their units, so that only identical texts answer 0 and a against b is b against a reversed.
    static int ForcedOrder(int answer, std::u16string_view a, std::u16string_view b, objc::NSUInteger options);

    // The units of a range of an NSString; the caller has checked the range.
    static std::u16string UnitsOf(objc::Id string, std::size_t location, std::size_t length);
    // Whether location and length name units of a text of the given length.
    static bool Within(std::size_t textLength, std::size_t location, std::size_t length);

    // A text as the options see it: each unit with the original units it comes from.
    struct Folded {
        std::u16string units;
        std::vector<uint32_t> from, to;
    };
    static Folded Fold(std::u16string_view units, objc::NSUInteger options, bool withOrigins = true);
    // The same into a text whose room is reused.
    static void FoldInto(Folded& text, std::u16string_view units, objc::NSUInteger options, bool withOrigins);

    class Source;
    struct Scratch;

private:
    static int compareLoosely(std::u16string_view a, std::u16string_view b, objc::NSUInteger options);
    std::optional<Match> in(Source& text) const;
    std::optional<Match> literalIn(Source& text, std::u16string_view needle) const;
    std::optional<Match> foldedIn(Source& text, std::u16string_view needle, Scratch& own) const;

    objc::NSUInteger options_;
    bool literal_;
    std::u16string original_;
};

}  // namespace gnustep
