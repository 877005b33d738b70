#pragma once
#include <string>

#include "platform/framework/String.h"
#include "platform/objc/Owned.h"

namespace objc {

// The one conversion between framework strings and NSString, used by every layer above the send
// path. It goes through the native string's UTF-16 characters, so embedded NULs and characters
// outside the basic plane survive both ways.

// An NSString's text as a framework string (UTF-8); nil gives the empty string. An unpaired
// surrogate, which no UTF-8 text can hold, becomes U+FFFD.
framework::String toString(Id nsstring);
// A new NSString holding the framework string's text; the caller owns it. A string without an
// encoding has its bytes read as UTF-8, as the framework reads them everywhere else.
Owned toNSString(const framework::String& text);

// UTF-16 in the machine's byte order: the form of NSString's characters (unichar).
framework::Ref<framework::TextEncoding> unicharEncoding();
// The text as UTF-16 code units; a string without an encoding has its bytes read as UTF-8.
std::u16string toCharacters(const framework::String& text);

}  // namespace objc
