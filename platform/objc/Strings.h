#pragma once
#include "platform/framework/String.h"
#include "platform/objc/Owned.h"

namespace objc {

// An NSString's text as a framework string (UTF-8); nil gives the empty string.
framework::String toString(Id nsstring);
// A new NSString holding the framework string's text; the caller owns it.
Owned toNSString(const framework::String& text);

}  // namespace objc
