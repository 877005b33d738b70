#include "platform/framework/NSStringBridge.h"

#include <bit>

#include "platform/objc/NativeStrings.h"

namespace objc {

framework::Ref<framework::TextEncoding> unicharEncoding() {
    return std::endian::native == std::endian::little ? framework::Encodings::UTF16LE()
                                                      : framework::Encodings::UTF16BE();
}

std::u16string toCharacters(const framework::String& text) {
    framework::String readable = text.Encoding() ? text : text.DefineEncoding(framework::Encodings::UTF8());
    std::string bytes = readable.ConvertEncoding(unicharEncoding()).Bytes();
    std::u16string units(bytes.size() / 2, u'\0');
    bytes.copy(reinterpret_cast<char*>(units.data()), units.size() * 2);
    return units;
}

framework::String toString(Id nsstring) { return framework::String(toUTF8(nsstring)); }

Owned toNSString(const framework::String& text) { return newNSString(toCharacters(text)); }

}  // namespace objc
