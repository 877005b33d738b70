#pragma once
// The CoreFoundation module's functions, shared by the wrappers and their users.
#include <vector>

#include "platform/corefoundation/CFBase.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/FolderItem.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

class CFArray;
class CFData;
class CFNumber;
class CFReadStream;
class CFString;
class CFURL;
class CFWriteStream;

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
// The URL of the item, without alias resolution.
framework::Ref<CFURL> NewCFURL(const framework::Ref<framework::FolderItem>& f);

// Property lists, read in XML (format 100) or binary (200) form with mutability 0 (immutable), 1 (mutable
// containers) or 2 (containers and leaves); the wrapper's class follows. Unreadable input gives nil with
// the reason in errorText; a nil argument raises NilObjectException.
framework::Ref<CFType> PropertyListFromXMLData(const framework::Ref<CFData>& data, int32_t mutability,
                                               framework::String& errorText);
// The stream must be open; format receives 100 or 200.
framework::Ref<CFType> PropertyListFromStream(const framework::Ref<CFReadStream>& stream, int32_t mutability,
                                              int32_t& format, framework::String& errorText);
framework::Ref<CFType> PropertyListFromString(const framework::String& text, int32_t mutability,
                                              framework::String& errorText);
// True when more than 0 bytes were written and no error came back.
bool WritePropertyList(const framework::Ref<CFType>& plist, const framework::Ref<CFWriteStream>& stream, int32_t format,
                       framework::String& errorText);
// The list as UTF-8 XML text; raises the platform's error as MacOSError.
framework::String PropertyListToXML(const framework::Ref<CFType>& plist);

}  // namespace CoreFoundation
