#pragma once
#include <string>

#include "platform/framework/String.h"

namespace framework {

// Two upper-case hexadecimal digits per byte, no separator.
String EncodeHex(const std::string& bytes);
// The bytes the hexadecimal text stands for; raises UnsupportedFormatException for text that is not.
std::string DecodeHex(const String& text);

}  // namespace framework
