/*
 * Converts bytes to hexadecimal text and back, two digits per byte with the high half first;
 * decoding accepts either case and gives no partial result.
 */
#include "platform/framework/Hex.h"

#include "platform/framework/FrameworkExceptions.h"

namespace framework {

String EncodeHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    // The byte must be unsigned: a negative char would shift to a negative table index.
    for (unsigned char byte : bytes) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

std::string DecodeHex(const String& text) {
    const std::string& digits = text.Bytes();
    if (digits.size() % 2 != 0) throw UnsupportedFormatException("Hexadecimal text has an odd number of digits");
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int high = HexDigitValue(digits[i]), low = HexDigitValue(digits[i + 1]);
        if (high < 0 || low < 0) throw UnsupportedFormatException("The text is not hexadecimal");
        // "4f" gives 4 * 16 + 15 = 79.
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

}  // namespace framework
