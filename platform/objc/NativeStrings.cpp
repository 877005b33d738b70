#include "platform/objc/NativeStrings.h"

#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace objc {

namespace {

struct CharacterRange {
    NSUInteger location, length;
};

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf8FromCharacters(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            appendUTF8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else {
            appendUTF8(out, isHighSurrogate(unit) || isLowSurrogate(unit) ? char32_t{0xFFFD} : unit);
        }
    }
    return out;
}

}  // namespace

std::string toUTF8(Id nsstring) {
    auto length = send<NSUInteger>(nsstring, "length");
    std::u16string units(length, u'\0');
    if (length > 0) send(nsstring, "getCharacters:range:", units.data(), CharacterRange{0, length});
    return utf8FromCharacters(units);
}

Owned newNSString(const std::u16string& units) {
    Id allocated = send<Id>(lookUpClass("NSString"), "alloc");
    return Owned(send<Id>(allocated, "initWithCharacters:length:", static_cast<const char16_t*>(units.data()),
                          static_cast<NSUInteger>(units.size())));
}

}  // namespace objc
