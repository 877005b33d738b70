#pragma once
#include <string>

#include "platform/objc/Owned.h"

namespace objc {

// NSString's text at the send path's level, through its UTF-16 characters, so that embedded NULs and
// characters outside the basic plane survive both ways.

// An NSString's text as UTF-8; nil gives the empty string. An unpaired surrogate, which no UTF-8
// text can hold, becomes U+FFFD.
std::string toUTF8(Id nsstring);
// A new NSString holding the UTF-16 code units; the caller owns it.
Owned newNSString(const std::u16string& units);

}  // namespace objc
