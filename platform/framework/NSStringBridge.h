#pragma once
#include <string>

#include "platform/framework/String.h"
#include "platform/objc/Owned.h"

namespace objc {

// The one conversion between framework strings and NSString, used by every layer above the send
// path. It goes through the native string's UTF-16 characters, so embedded NULs and characters
// outside the basic plane survive both ways.

// A UTF-8 string may hold bytes that are no text: a Linux file name may be any bytes. Such a string
// crosses to NSString and back byte for byte (see StrayBytes in platform/objc/NativeStrings.h).

// An NSString's text as a framework string (UTF-8); nil gives the empty string.
framework::String toString(Id nsstring);
// A new NSString holding the framework string's text; the caller owns it. A string without an
// encoding has its bytes read as UTF-8, as the framework reads them everywhere else.
Owned toNSString(const framework::String& text);
// The same for text that is only shown: bytes that are no text show as U+FFFD.
Owned toShownNSString(const framework::String& text);

// UTF-16 in the machine's byte order: the form of NSString's characters (unichar).
framework::Ref<framework::TextEncoding> unicharEncoding();
// The text as UTF-16 code units; a string without an encoding has its bytes read as UTF-8, and bytes
// that are no text in a UTF-8 string are kept as StrayBytes::Kept says.
std::u16string toCharacters(const framework::String& text);

}  // namespace objc
