/*
 * Converts text by way of NSString and counts CF references, so that each CFStringRef object holds
 * one reference, or null, which its destructor gives back.
 */
#include "platform/corefoundation/StringBridge.h"

#include "platform/framework/NSStringBridge.h"

namespace framework {

::CFStringRef StringToCFString(const String& text) {
    return reinterpret_cast<::CFStringRef>(objc::toNSString(text).take());
}

String StringFromCFString(::CFStringRef string) { return objc::toString(objc::as_id(string)); }

::CFStringRef LockCFString(::CFStringRef string) {
    if (string) CFRetain(string);
    return string;
}

void UnlockCFString(::CFStringRef string) {
    if (string) CFRelease(string);
}

// Takes over the reference StringToCFString returns; another retain here would leak the string.
CFStringRef::CFStringRef(const String& text) : string_(StringToCFString(text)) {}

CFStringRef::CFStringRef(const char* text) : CFStringRef(String(text)) {}

CFStringRef::CFStringRef(::CFStringRef string) : string_(LockCFString(string)) {}

CFStringRef::~CFStringRef() { UnlockCFString(string_); }

CFStringRef::CFStringRef(const CFStringRef& other) : string_(LockCFString(other.string_)) {}

CFStringRef& CFStringRef::operator=(const CFStringRef& other) {
    ::CFStringRef previous = string_;
    // Retained before the old one is released: on self-assignment with a single reference left,
    // releasing first would destroy the string.
    string_ = LockCFString(other.string_);
    UnlockCFString(previous);
    return *this;
}

}  // namespace framework
