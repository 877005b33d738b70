#include "wrappers/corefoundation/CoreFoundation.h"

#include <string>

#include "platform/corefoundation/CFString.h"
#include "platform/framework/Date.h"
#include "platform/framework/Dictionary.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/System.h"
#include "wrappers/corefoundation/CFArray.h"
#include "wrappers/corefoundation/CFBoolean.h"
#include "wrappers/corefoundation/CFData.h"
#include "wrappers/corefoundation/CFDate.h"
#include "wrappers/corefoundation/CFDictionary.h"
#include "wrappers/corefoundation/CFNull.h"
#include "wrappers/corefoundation/CFNumber.h"
#include "wrappers/corefoundation/CFString.h"

namespace CoreFoundation {

namespace {

CFTypeID stringTypeID() {
    static const CFTypeID id = ::CFStringGetTypeID();
    return id;
}

void requireArray(const framework::Ref<CFArray>& array) {
    if (!array || !array->Reference()) throw framework::NilObjectException("No array");
}

}  // namespace

CFRange CFRangeMake(int32_t location, int32_t length) { return ::CFRangeMake(location, length); }

framework::CFStringRef StringAtIndex(const framework::Ref<CFArray>& array, int32_t index) {
    requireArray(array);
    const void* element = array->Value(index);
    CFTypeID type = ::CFGetTypeID(element);
    if (type != stringTypeID())
        throw framework::TypeMismatchException("Value " + HexAddress(element) + " at index " + std::to_string(index) +
                                               " has unexpected type " + CFType::TypeDescription(type) + ".");
    return framework::CFStringRef(static_cast<CFStringRef>(element));
}

framework::Ref<CFType> ObjectAtIndex(const framework::Ref<CFArray>& array, int32_t index) {
    requireArray(array);
    return CFType::NewObject(array->Value(index), false, 0);
}

std::vector<framework::String> StringsFromCFArray(const framework::Ref<CFArray>& array) {
    requireArray(array);
    int32_t count = array->Count();
    std::vector<const void*> elements(static_cast<std::size_t>(count));  // whole pointers
    ::CFArrayGetValues(static_cast<CFArrayRef>(array->Reference()), ::CFRangeMake(0, count), elements.data());
    std::vector<framework::String> strings;
    for (const void* element : elements) {
        framework::YieldToScheduler();
        if (::CFGetTypeID(element) != stringTypeID())
            throw framework::TypeMismatchException("At least one value is not a string");
        framework::CFStringRef held(static_cast<CFStringRef>(element));
        strings.push_back(held.Text());
    }
    return strings;
}

const void* kCFAllocatorNull() {
    return *static_cast<const void* const*>(
        framework::System::FunctionAddress("kCFAllocatorNull", "CoreFoundation.framework"));
}

const void* CarbonBundleStringSymbol(const char* name) {
    if (!framework::System::IsFunctionAvailable(name, "Carbon.framework")) return nullptr;
    return *static_cast<const void* const*>(framework::System::FunctionAddress(name, "Carbon.framework"));
}

framework::Ref<CFNumber> NewCFNumber(int32_t value) { return framework::New<CFNumber>(framework::Variant(value)); }

framework::Ref<CFString> NewCFString(const framework::String& text) { return framework::New<CFString>(text); }

framework::Ref<CFType> CFObjectFromVariant(const framework::Variant& value) {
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
    CFIndex size = maximumSize(length(string), kCFStringEncodingUTF8);
    if (size <= 0) return "";
    auto getCString =
        framework::System::BindFunction<decltype(::CFStringGetCString)>("CFStringGetCString", "Carbon.framework");
    framework::MemoryBlock block(static_cast<std::size_t>(size) + 1);
    if (!getCString(string, reinterpret_cast<char*>(block.Data()), static_cast<CFIndex>(block.Size()),
                    kCFStringEncodingUTF8))
        return "";
    return framework::String(reinterpret_cast<const char*>(block.Data()));
}

framework::String CFStringPtrToString(const void* string) {
    if (!string) return "";
    return CFStringRefToString(framework::CFStringRef(static_cast<CFStringRef>(string)));
}

}  // namespace CoreFoundation
