#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gnustep/foundation/StringSearch.h"

// A literal compare that folds case or width walks both texts character by character and folds only where
// they part: its order must be that of the two texts folded whole, whatever the texts hold.

namespace {

using gnustep::StringSearch;

std::string shown(const std::u16string& text) {
    std::ostringstream out;
    for (char16_t unit : text)
        if (unit >= 0x20 && unit < 0x80) out << static_cast<char>(unit);
        else out << "\\u" << std::hex << static_cast<int>(unit) << std::dec;
    return out.str();
}

const std::u16string kLoneLead(1, char16_t{0xD801}), kLoneTrail(1, char16_t{0xDC28});

// Spellings that may fold alike: the two texts take one group each step, each its own spelling.
const std::vector<std::vector<std::u16string>>& groups() {
    static const std::vector<std::vector<std::u16string>> all = {
        {u"a", u"A"},
        {u"z", u"Z"},
        {u"@", u"`", u"[", u"{", u"1"},  // ASCII that differs from a letter by its case bit alone
        {u"ss", u"SS", u"sS", u"ß", u"ẞ", u"s"},
        {u"fi", u"FI", u"ﬁ", u"f"},
        {u"σ", u"Σ", u"ς"},
        {u"д", u"Д"},
        {u"é", u"É", u"e\u0301", u"E\u0301", u"ÿ", u"Ÿ"},
        {u"i", u"I", u"İ", u"ı"},
        {u"𐐨", u"𐐀", u"😀"},
        {kLoneLead, kLoneTrail, kLoneLead + kLoneLead, kLoneTrail + kLoneLead},
        {u"\u0301", u"\u0323"},
        {u"ŉ", u"ʼn", u"ʼN"},
        {u"ａ", u"Ａ", u"ｶ", u"カ"},
    };
    return all;
}

uint32_t next(uint32_t& seed, uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % bound;
}

// Two texts of `pieces` steps that mostly spell the same groups, now and then another group or none.
std::pair<std::u16string, std::u16string> randomPair(uint32_t& seed, int pieces) {
    std::u16string a, b;
    for (int i = 0; i < pieces; ++i) {
        const auto& group = groups()[next(seed, groups().size())];
        const auto& other = next(seed, 12) == 0 ? groups()[next(seed, groups().size())] : group;
        const uint32_t skip = next(seed, 24);
        if (skip != 0) a += group[next(seed, group.size())];
        if (skip != 1) b += other[next(seed, other.size())];
    }
    return {a, b};
}

int sign(int value) { return (value > 0) - (value < 0); }

TEST(StringSearchFoldedCompare, OrdersAsTheTextsFoldedWhole) {
    const objc::NSUInteger optionSets[] = {
        StringSearch::kCaseInsensitive | StringSearch::kLiteral,
        StringSearch::kWidthInsensitive | StringSearch::kLiteral,
        StringSearch::kCaseInsensitive | StringSearch::kWidthInsensitive | StringSearch::kLiteral,
    };
    uint32_t seed = 1717;
    int mismatches = 0, cases = 0;
    std::ostringstream wrong;
    // Short texts, and long ones whose characters fold through the thread's cache.
    for (const int pieces : {1, 3, 8, 20, 3000})
        for (int i = 0; i < (pieces > 100 ? 6 : 400); ++i) {
            const auto [a, b] = randomPair(seed, pieces);
            for (const objc::NSUInteger options : optionSets) {
                const int expected = sign(StringSearch::Fold(a, options, false).units.compare(
                                         StringSearch::Fold(b, options, false).units)),
                          answer = StringSearch::Compare(a, b, options);
                ++cases;
                if (answer != expected && ++mismatches <= 10)
                    wrong << shown(a.substr(0, 80)) << " | " << shown(b.substr(0, 80)) << " options " << options
                          << ": " << answer << ", expected " << expected << "\n";
            }
        }
    EXPECT_EQ(mismatches, 0) << "of " << cases << " compares:\n" << wrong.str();
}

}  // namespace
