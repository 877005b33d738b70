/*
 * Carries text between framework strings and NSString through UTF-16 units in the machine's byte
 * order. Text that is UTF-8 or has no encoding is decoded straight from its bytes; any other
 * encoding is converted to UTF-16 first.
 */
#include "platform/framework/NSStringBridge.h"

#include <bit>

#include "platform/objc/NativeStrings.h"

namespace objc {

framework::Ref<framework::TextEncoding> unicharEncoding() {
    return std::endian::native == std::endian::little ? framework::Encodings::UTF16LE()
                                                      : framework::Encodings::UTF16BE();
}

namespace {

bool readAsUTF8(const framework::String& text) {
    return !text.Encoding() || text.Encoding()->Equals(*framework::Encodings::UTF8());
}

}  // namespace

std::u16string toCharacters(const framework::String& text) {
    if (readAsUTF8(text)) return charactersOfUTF8(text.Bytes());
    std::string bytes = text.ConvertEncoding(unicharEncoding()).Bytes();
    std::u16string units(bytes.size() / 2, u'\0');
    // The bytes are already in native order, so a plain copy makes the units: 6 bytes fill 3
    // units.
    bytes.copy(reinterpret_cast<char*>(units.data()), units.size() * 2);
    return units;
}

framework::String toString(Id nsstring) { return framework::String(toUTF8(nsstring)); }

Owned toNSString(const framework::String& text) { return newNSString(toCharacters(text)); }

Owned toShownNSString(const framework::String& text) {
    return readAsUTF8(text) ? newNSString(charactersOfUTF8(text.Bytes(), StrayBytes::Shown)) : toNSString(text);
}

}  // namespace objc
