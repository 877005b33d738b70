/*
 * Joins framework values to CF objects: it reads array elements, finds symbols in system bundles,
 * wraps variants, converts strings, and reads and writes property lists. Strings are checked by CF
 * type ID before their text is used, because a cast from an untyped pointer checks nothing. The
 * three property-list readers end in adoptList, which turns the parser's raw list and reason into
 * a wrapper and an error text. Nil arrays, bundles, lists and streams are refused by small helpers
 * before the platform sees them.
 */
#include "wrappers/corefoundation/CoreFoundation.h"

#include <string>

#include "platform/corefoundation/CFPropertyList.h"
#include "platform/corefoundation/CFString.h"
#include "platform/framework/Date.h"
#include "platform/framework/Dictionary.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/System.h"
#include "wrappers/corefoundation/CFArray.h"
#include "wrappers/corefoundation/CFBoolean.h"
#include "wrappers/corefoundation/CFBundle.h"
#include "wrappers/corefoundation/CFData.h"
#include "wrappers/corefoundation/CFDate.h"
#include "wrappers/corefoundation/CFDictionary.h"
#include "wrappers/corefoundation/CFNull.h"
#include "wrappers/corefoundation/CFNumber.h"
#include "wrappers/corefoundation/CFError.h"
#include "wrappers/corefoundation/CFReadStream.h"
#include "wrappers/corefoundation/CFString.h"
#include "wrappers/corefoundation/CFURL.h"
#include "wrappers/corefoundation/CFWriteStream.h"
#include "platform/corefoundation/Owned.h"

namespace CoreFoundation {

namespace {

// The ID stays the same while the process runs, so it is fetched at the first call and then
// reused.
CFTypeID stringTypeID() {
    static const CFTypeID id = ::CFStringGetTypeID();
    return id;
}

// Refuses a nil Ref and also a wrapper holding no reference, which a plain nil test would let
// through to the platform array calls.
void requireArray(const framework::Ref<CFArray>& array) {
    if (!array || !array->Reference()) throw framework::NilObjectException("No array");
}

}  // namespace

CFRange CFRangeMake(int32_t location, int32_t length) { return ::CFRangeMake(location, length); }

framework::CFStringRef StringAtIndex(const framework::Ref<CFArray>& array, int32_t index) {
    requireArray(array);
    const void* element = array->Value(index);
    CFTypeID type = ::CFGetTypeID(element);
    // A CF array can hold objects of mixed types, so the cast in the return statement depends on
    // this test.
    if (type != stringTypeID())
        throw framework::TypeMismatchException("Value " + HexAddress(element) + " at index " + std::to_string(index) +
                                               " has unexpected type " + CFType::TypeDescription(type) + ".");
    return framework::CFStringRef(static_cast<CFStringRef>(element));
}

framework::Ref<CFType> ObjectAtIndex(const framework::Ref<CFArray>& array, int32_t index) {
    requireArray(array);
    // The false says that no reference is handed over here: the element still belongs to the
    // array.
    return CFType::NewObject(array->Value(index), false, 0);
}

std::vector<framework::String> StringsFromCFArray(const framework::Ref<CFArray>& array) {
    requireArray(array);
    int32_t count = array->Count();
    // CFArrayGetValues is told a range but not the buffer's size, so there must be one slot for
    // each of the count elements. With a count of 0 the range is empty and the loop below does not
    // run.
    std::vector<const void*> elements(static_cast<std::size_t>(count));  // whole pointers
    ::CFArrayGetValues(static_cast<CFArrayRef>(array->Reference()), ::CFRangeMake(0, count), elements.data());
    std::vector<framework::String> strings;
    for (const void* element : elements) {
        framework::YieldToScheduler();
        // One wrong element discards the whole result: for a string, a number and a string, the
        // exception comes at the second element and the caller gets no partial list.
        if (::CFGetTypeID(element) != stringTypeID())
            throw framework::TypeMismatchException("At least one value is not a string");
        framework::CFStringRef held(static_cast<CFStringRef>(element));
        strings.push_back(held.Text());
    }
    return strings;
}

framework::Ref<CFBundle> CarbonBundle() { return CFBundle::NewCFBundleFromID("com.apple.Carbon"); }

framework::Ref<CFBundle> CoreFoundationBundle() { return CFBundle::NewCFBundleFromID("com.apple.CoreFoundation"); }

namespace {
// Returns the very reference it was given, so that calls can be chained. When the argument is a
// temporary, as in StringConstant, the result is valid only until the end of that full expression.
const framework::Ref<CFBundle>& requireBundle(const framework::Ref<CFBundle>& bundle) {
    if (!bundle) throw framework::NilObjectException("The system bundle is missing");
    return bundle;
}
}  // namespace

const void* DataSymbol(const framework::Ref<CFBundle>& bundle, const framework::String& name) {
    const void* address = requireBundle(bundle)->DataPointerNotRetained(name);
    // The name is joined to the bundle's identifier without a nil test, because requireBundle has
    // already thrown for a nil bundle.
    if (!address) throw framework::FunctionNotFoundException("Could not find " + name + " in " + bundle->Identifier());
    return address;
}

framework::CFStringRef StringConstant(const framework::String& name) {
    return requireBundle(CoreFoundationBundle())->StringPointerRetained(name);
}

const void* kCFAllocatorNull() {
    // The symbol is a variable that holds the allocator, so the lookup gives the variable's
    // address and one more read gives the allocator itself.
    auto* address = static_cast<const void* const*>(requireBundle(CoreFoundationBundle())->DataPointerNotRetained("kCFAllocatorNull"));
    return address ? *address : nullptr;
}

framework::Ref<CFNumber> NewCFNumber(int32_t value) { return framework::New<CFNumber>(framework::Variant(value)); }

framework::Ref<CFString> NewCFString(const framework::String& text) { return framework::New<CFString>(text); }

framework::Ref<CFType> CFObjectFromVariant(const framework::Variant& value) {
    // Null and arrays are settled before the switch, which then sorts the rest by type. All four
    // numeric types go through the same CFNumber constructor, which receives the whole variant.
    if (value.IsNull()) return framework::New<CFNull>();
    if (value.IsArray()) return CFArray::CreateFromObjectsArray(value);
    switch (value.Type()) {
        case framework::Variant::TypeInt32:
        case framework::Variant::TypeInt64:
        case framework::Variant::TypeSingle:
        case framework::Variant::TypeDouble: return framework::New<CFNumber>(value);
        case framework::Variant::TypeDate: return framework::New<CFDate>(value.DateValue());
        case framework::Variant::TypeBoolean: return CFBoolean::Get(value.BooleanValue());
        case framework::Variant::TypeString: return framework::New<CFString>(value.StringValue());
        case framework::Variant::TypeObject:
            if (auto dictionary = value.ObjectAs<framework::Dictionary>()) return CFDictionary::CreateFromDictionary(dictionary);
            if (auto block = value.ObjectAs<framework::MemoryBlock>()) return framework::New<CFData>(block);
            // A value that is already a CF wrapper comes back as the same object, not as a copy.
            // Objects of other classes leave the switch and reach the exception below, as unlisted
            // types do.
            if (auto wrapper = value.ObjectAs<CFType>()) return wrapper;
            break;
        default: break;
    }
    throw framework::TypeMismatchException();
}

framework::String CFStringRefToString(const framework::CFStringRef& string) {
    if (!string.get()) return "";
    CFTypeID type = ::CFGetTypeID(string.get());
    if (type != stringTypeID())
        throw framework::TypeMismatchException("CFTypeRef " + HexAddress(string.get()) + " has unexpected type " +
                                               CFType::TypeDescription(type) + ".");
    auto maximumSize = framework::System::BindFunction<decltype(::CFStringGetMaximumSizeForEncoding)>(
        "CFStringGetMaximumSizeForEncoding", "Carbon.framework");
    auto length = framework::System::BindFunction<decltype(::CFStringGetLength)>("CFStringGetLength", "Carbon.framework");
    // The size is a worst case reckoned from the count of UTF-16 units, at 3 bytes each for UTF-8:
    // a string of length 5 gives 15, however few bytes its text takes. An empty string gives 0 and
    // a size too large to express gives a negative answer; both leave at the next test.
    CFIndex size = maximumSize(length(string), kCFStringEncodingUTF8);
    if (size <= 0) return "";
    auto getCString =
        framework::System::BindFunction<decltype(::CFStringGetCString)>("CFStringGetCString", "Carbon.framework");
    // The extra byte is for the terminator that CFStringGetCString writes and the maximum size
    // does not count, so a size of 15 needs a block of 16.
    framework::MemoryBlock block(static_cast<std::size_t>(size) + 1);
    if (!getCString(string, reinterpret_cast<char*>(block.Data()), static_cast<CFIndex>(block.Size()),
                    kCFStringEncodingUTF8))
        return "";
    // The block is usually longer than the text, so the terminator marks the end, not the block's
    // size.
    return framework::String(reinterpret_cast<const char*>(block.Data()));
}

framework::String CFStringPtrToString(const void* string) {
    if (!string) return "";
    // The cast itself proves nothing about the pointer; the type test in CFStringRefToString does
    // that, and raises for an object of another type.
    return CFStringRefToString(framework::CFStringRef(static_cast<CFStringRef>(string)));
}

framework::Ref<CFURL> NewCFURL(const framework::Ref<framework::FolderItem>& f) { return framework::New<CFURL>(f, false); }

namespace {

// The wrapper of a list the parser made (nil stays nil), or the parser's reason in errorText.
framework::Ref<CFPropertyList> adoptList(const void* list, CFStringRef errorString, int32_t mutability,
                                         framework::String& errorText) {
    // The parser's reason is the caller's to release, so Owned takes it before either outcome is
    // handled.
    Owned<CFStringRef> reason{errorString};
    // A list clears whatever text an earlier call left in errorText. Without a list the reason is
    // converted, and a null reason becomes an empty text, so callers should judge failure by the
    // nil result.
    errorText = list ? framework::String("") : CFStringRefToString(framework::CFStringRef(reason.get()));
    // The same mutability that guided the parser is passed on, so that the wrapper's class agrees
    // with the list. The dynamic cast gives nil if the new wrapper is not a property-list class.
    return list ? std::dynamic_pointer_cast<CFPropertyList>(CFType::NewObject(list, true, mutability)) : nullptr;
}

void requireObject(const void* object, const char* what) {
    if (!object) throw framework::NilObjectException(what);
}

}  // namespace

framework::Ref<CFPropertyList> PropertyListFromXMLData(const framework::Ref<CFData>& data, int32_t mutability,
                                               framework::String& errorText) {
    requireObject(data.get(), "No data");
    CFStringRef reason = nullptr;
    const void* list = ::CFPropertyListCreateFromXMLData(nullptr, static_cast<CFDataRef>(data->Reference()),
                                                         static_cast<CFOptionFlags>(mutability), &reason);
    return adoptList(list, reason, mutability, errorText);
}

framework::Ref<CFPropertyList> PropertyListFromStream(const framework::Ref<CFReadStream>& stream, int32_t mutability,
                                              int32_t& format, framework::String& errorText) {
    requireObject(stream.get(), "No stream");
    CFStringRef reason = nullptr;
    // The platform needs a variable of its own enumeration type to write to. Starting from the
    // caller's value means that format comes back unchanged if the parser reports none.
    CFPropertyListFormat found = format;
    // The stream length of 0 asks the parser to read up to the end of the stream.
    const void* list = ::CFPropertyListCreateFromStream(
        nullptr, static_cast<CFReadStreamRef>(const_cast<void*>(stream->Reference())), 0,
        static_cast<CFOptionFlags>(mutability), &found, &reason);
    format = static_cast<int32_t>(found);
    return adoptList(list, reason, mutability, errorText);
}

framework::Ref<CFPropertyList> PropertyListFromString(const framework::String& text, int32_t mutability,
                                              framework::String& errorText) {
    const std::string& bytes = text.Bytes();
    // The block is exactly as long as the text, so no terminator reaches the parser as part of the
    // data.
    auto block = framework::New<framework::MemoryBlock>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block->Data());
    return PropertyListFromXMLData(framework::New<CFData>(block), mutability, errorText);
}

bool WritePropertyList(const framework::Ref<CFPropertyList>& plist, const framework::Ref<CFWriteStream>& stream, int32_t format,
                       framework::String& errorText) {
    requireObject(plist.get(), "No property list");
    requireObject(stream.get(), "No stream");
    auto write = framework::System::BindFunction<decltype(::CFPropertyListWrite)>("CFPropertyListWrite", "Carbon.framework");
    CFErrorRef error = nullptr;
    CFIndex written = write(plist->Reference(), static_cast<CFWriteStreamRef>(const_cast<void*>(stream->Reference())), format, 0,
                            &error);
    // The error reference belongs to the caller, and the temporary CFError is given ownership of
    // it.
    errorText = error ? CFError(error, true).Description() : framework::String("");
    // Both tests are needed: 250 bytes without an error give true, while 0 bytes without an error
    // give false although errorText is empty.
    return errorText.Bytes().empty() && written > 0;
}

framework::String PropertyListToXML(const framework::Ref<CFPropertyList>& plist) {
    requireObject(plist.get(), "No property list");
    auto createData =
        framework::System::BindFunction<decltype(::CFPropertyListCreateData)>("CFPropertyListCreateData", "Carbon.framework");
    CFErrorRef error = nullptr;
    CFDataRef data = createData(nullptr, plist->Reference(), kCFPropertyListXMLFormat_v1_0, 0, &error);
    if (error) {
        // The exception skips the CFData wrapper further down that would take over the data, so it
        // is released by hand first.
        if (data) CFRelease(data);
        throw CFError(error, true).ToMacOSError();
    }
    if (!data) return "";
    auto bytes = CFData(data, true).Data();
    // The length comes from the block, since the XML bytes carry no terminator.
    return framework::String(std::string(reinterpret_cast<const char*>(bytes->Data()), bytes->Size()));
}

}  // namespace CoreFoundation
