#pragma once
// The CoreFoundation module's functions, shared by the wrappers and their users.
#include <vector>

#include "platform/corefoundation/CFBase.h"
#include "platform/corefoundation/StringBridge.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

class CFArray;
class CFNumber;
class CFString;

using CFRange = ::CFRange;
CFRange CFRangeMake(int32_t location, int32_t length);
inline CFTypeRef PtrToCFTypeRef(const void* pointer) { return pointer; }

// The element as a string, held by the answer; raises TypeMismatchException for an element of another
// type and NilObjectException for a nil or null array.
framework::CFStringRef StringAtIndex(const framework::Ref<CFArray>& array, int32_t index);
framework::Ref<CFType> ObjectAtIndex(const framework::Ref<CFArray>& array, int32_t index);
// Every element as a String; raises TypeMismatchException "At least one value is not a string".
std::vector<framework::String> StringsFromCFArray(const framework::Ref<CFArray>& array);
// The platform's null allocator.
const void* kCFAllocatorNull();
// The pointer that a data symbol of the bundle "com.apple.Carbon" holds (a CF string constant), neither
// retained nor copied; nil when the bundle lacks the symbol.
const void* CarbonBundleStringSymbol(const char* name);
framework::Ref<CFNumber> NewCFNumber(int32_t value);
framework::Ref<CFString> NewCFString(const framework::String& text);
// The property-list wrapper of a framework value; raises TypeMismatchException for one without a CF form.
framework::Ref<CFType> CFObjectFromVariant(const framework::Variant& value);
// The string's text as UTF-8; "" for nil. Raises TypeMismatchException for a reference of another type.
framework::String CFStringRefToString(const framework::CFStringRef& string);
framework::String CFStringPtrToString(const void* string);

}  // namespace CoreFoundation
