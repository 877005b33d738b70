#pragma once
// The framework's bridge between its strings and CF strings. A CF string is an NSString, so these stand
// on the NSString conversions of platform/objc.
#include "platform/corefoundation/CFString.h"
#include "platform/framework/String.h"

namespace framework {

// A new CF string with the text; the caller gives it back with UnlockCFString. Raises
// UnsupportedFormatException when the bytes are no text in the string's encoding.
::CFStringRef StringToCFString(const String& text);
// The CF string's text as a UTF-8 string; nil gives the empty string. Hold the string with LockCFString
// while converting one that is not your own.
String StringFromCFString(::CFStringRef string);
// Adds one reference to the string and answers it.
::CFStringRef LockCFString(::CFStringRef string);
// Gives one reference back; nil does nothing.
void UnlockCFString(::CFStringRef string);

// The framework's counted CF string: holds one reference to its string for as long as it lives, so a
// parameter of this type keeps its string for the length of the call. Made from a String it owns the new
// string; made from a CF string it adds a reference of its own.
class CFStringRef {
public:
    CFStringRef() = default;
    CFStringRef(const String& text);        // NOLINT: a String stands where a CF string is expected
    CFStringRef(const char* text);          // NOLINT
    CFStringRef(::CFStringRef string);      // NOLINT
    ~CFStringRef();
    CFStringRef(const CFStringRef& other);
    CFStringRef& operator=(const CFStringRef& other);

    ::CFStringRef get() const { return string_; }
    operator ::CFStringRef() const { return string_; }  // NOLINT
    String Text() const { return StringFromCFString(string_); }

private:
    ::CFStringRef string_ = nullptr;
};

}  // namespace framework
