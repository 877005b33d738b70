#pragma once
#include <string>

#include "platform/framework/String.h"

namespace framework {

// Two upper-case hexadecimal digits per byte, no separator.
String EncodeHex(const std::string& bytes);
// The value of one hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(char c);
// The bytes the hexadecimal text stands for; raises UnsupportedFormatException for text that is not.
std::string DecodeHex(const String& text);

}  // namespace framework
