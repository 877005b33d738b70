#pragma once
// The CoreFoundation module's functions, shared by the wrappers and their users.
#include <vector>

#include "platform/corefoundation/CFBase.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/FolderItem.h"
#include "wrappers/corefoundation/CFPropertyList.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

class CFArray;
class CFBundle;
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
// The system bundles "com.apple.Carbon" and "com.apple.CoreFoundation": a new wrapper at each call,
// nil when the system lacks the bundle.
framework::Ref<CFBundle> CarbonBundle();
framework::Ref<CFBundle> CoreFoundationBundle();
// The address of a data symbol of a bundle, which the caller reads through. Raises NilObjectException
// for a nil bundle and FunctionNotFoundException when the bundle lacks the symbol.
const void* DataSymbol(const framework::Ref<CFBundle>& bundle, const framework::String& name);
// The CoreFoundation string constant of that name; the empty string when there is none. Raises
// NilObjectException when the bundle "com.apple.CoreFoundation" is missing.
framework::CFStringRef StringConstant(const framework::String& name);
// The platform's null allocator; nil when the bundle lacks it.
const void* kCFAllocatorNull();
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
framework::Ref<CFPropertyList> PropertyListFromXMLData(const framework::Ref<CFData>& data, int32_t mutability,
                                               framework::String& errorText);
// The stream must be open; format receives 100 or 200.
framework::Ref<CFPropertyList> PropertyListFromStream(const framework::Ref<CFReadStream>& stream, int32_t mutability,
                                              int32_t& format, framework::String& errorText);
framework::Ref<CFPropertyList> PropertyListFromString(const framework::String& text, int32_t mutability,
                                              framework::String& errorText);
// True when more than 0 bytes were written and no error came back.
bool WritePropertyList(const framework::Ref<CFPropertyList>& plist, const framework::Ref<CFWriteStream>& stream, int32_t format,
                       framework::String& errorText);
// The list as UTF-8 XML text; raises the platform's error as MacOSError.
framework::String PropertyListToXML(const framework::Ref<CFPropertyList>& plist);

}  // namespace CoreFoundation
