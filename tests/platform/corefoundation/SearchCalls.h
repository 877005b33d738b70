/*
 * Lets a test state a search in plain C++ values. The find and compare functions turn their UTF-16
 * texts into native strings, held by Text objects for the length of the call, and give back an
 * optional Range or the order as an int. The flag constants are short names to be joined with |,
 * and the shown overloads put texts and answers into failure messages.
 */
#pragma once
// The CF find and compare calls the search tests make, over UTF-16 units taken as they are (lone
// surrogates kept), with their answers shown readably in a failure.
#include <optional>
#include <sstream>
#include <string>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"

namespace search_calls {

constexpr CFStringCompareFlags kNonliteral = kCFCompareNonliteral, kBackwards = kCFCompareBackwards,
                               kAnchored = kCFCompareAnchored, kCaseless = kCFCompareCaseInsensitive,
                               kDiacritics = kCFCompareDiacriticInsensitive, kWidth = kCFCompareWidthInsensitive,
                               kNumerically = kCFCompareNumerically;

struct Range {
    CFIndex location, length;
    bool operator==(const Range&) const = default;
};

inline std::string shown(const std::optional<Range>& range) {
    return range ? "{" + std::to_string(range->location) + "," + std::to_string(range->length) + "}" : "none";
}

inline std::string shown(const std::u16string& text) {
    std::ostringstream out;
    for (char16_t unit : text)
        if (unit < 0x80) out << static_cast<char>(unit);
        else out << "\\u" << std::hex << static_cast<int>(unit) << std::dec;
    return out.str();
}

// A CF string of the units, lone surrogates kept.
struct Text {
    explicit Text(const std::u16string& units) : native(objc::newNSString(units)) {}
    CFStringRef ref() const { return static_cast<CFStringRef>(static_cast<const void*>(native.get())); }
    objc::Owned native;
};

inline std::optional<Range> find(const std::u16string& text, const std::u16string& needle, Range range,
                                 CFStringCompareFlags options) {
    Text t(text), n(needle);
    CFRange result{-1, -1};
    // The result range is read only after a hit; a miss becomes an empty optional.
    if (!CFStringFindWithOptions(t.ref(), n.ref(), CFRangeMake(range.location, range.length), options, &result))
        return std::nullopt;
    return Range{result.location, result.length};
}

// The range cuts only the first text; the second is compared whole.
inline int compare(const std::u16string& a, Range range, const std::u16string& b, CFStringCompareFlags options) {
    Text x(a), y(b);
    return CFStringCompareWithOptions(x.ref(), y.ref(), CFRangeMake(range.location, range.length), options);
}

inline int compare(const std::u16string& a, const std::u16string& b, CFStringCompareFlags options) {
    return compare(a, {0, static_cast<CFIndex>(a.size())}, b, options);
}

}  // namespace search_calls
