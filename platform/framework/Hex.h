#pragma once
#include <array>
#include <string>

#include "platform/framework/String.h"

namespace framework {

// Two upper-case hexadecimal digits per byte, no separator.
String EncodeHex(const std::string& bytes);
// Each byte's value as a hexadecimal digit of either case, -1 for any other: a table, as the digits of a
// long run come in no order a branch could guess.
inline constexpr std::array<signed char, 256> kHexDigitValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 10; ++digit) values['0' + digit] = static_cast<signed char>(digit);
    for (int digit = 0; digit < 6; ++digit) values['a' + digit] = values['A' + digit] = static_cast<signed char>(10 + digit);
    return values;
}();
// The value of one hexadecimal digit of either case, -1 for any other character.
inline int HexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }
// The bytes the hexadecimal text stands for; raises UnsupportedFormatException for text that is not.
std::string DecodeHex(const String& text);

}  // namespace framework
