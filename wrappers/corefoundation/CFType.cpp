/*
 * Keeps one counted CF reference per wrapper and picks the wrapper class for references whose type
 * is not known beforehand. References enter through Constructor, which checks the type id, or
 * through AdoptNoVerify, which does not; both leave one count for the destructor to give back.
 * NewObject is the factory that maps a type id to a wrapper class, and WriteToFile uses it to
 * obtain a property-list view of its own reference. Many platform functions are bound by name when
 * called, after a test for nil, so a null wrapper answers without any lookup.
 */
#include "wrappers/corefoundation/CFType.h"

#include <cstdio>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/BinaryStream.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/System.h"
#include "wrappers/corefoundation/CFMutableArray.h"
#include "wrappers/corefoundation/CFBoolean.h"
#include "wrappers/corefoundation/CFBundle.h"
#include "wrappers/corefoundation/CFMutableData.h"
#include "wrappers/corefoundation/CFDate.h"
#include "wrappers/corefoundation/CFMutableDictionary.h"
#include "wrappers/corefoundation/CFNull.h"
#include "wrappers/corefoundation/CFNumber.h"
#include "wrappers/corefoundation/CFMutableString.h"
#include "wrappers/corefoundation/CFReadStream.h"
#include "wrappers/corefoundation/CFURL.h"
#include "wrappers/corefoundation/CFUUID.h"
#include "wrappers/corefoundation/CFWriteStream.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {
constexpr const char* kCarbon = "Carbon.framework";
constexpr const char* kCoreFoundation = "CoreFoundation.framework";

// Returning the base type gives both arms of the conditionals in NewObject the same type,
// whichever wrapper class each arm makes.
template <typename Wrapper>
framework::Ref<CFType> wrap(CFTypeRef ref, bool hasOwnership) {
    return framework::New<Wrapper>(ref, hasOwnership);
}
}  // namespace

framework::String HexAddress(const void* reference) {
    // The longest text for a 64-bit address is 2 prefix characters, 16 digits and the terminator,
    // 19 bytes in all. Address 0x1F40 gives "&h1F40".
    char text[32];
    std::snprintf(text, sizeof text, "&h%lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(reference)));
    return text;
}

// While this body runs the object is still a plain CFType, so an Event_ClassID override in a
// subclass is not reached. A subclass therefore default-constructs this base and calls Constructor
// from its own body, as CFURL does.
CFType::CFType(CFTypeRef ref, bool hasOwnership) { CFType::Constructor(ref, hasOwnership); }

CFType::~CFType() {
    try {
        // Subclass parts are already destroyed here, so the Handle call inside Release resolves to
        // CFType's own and reads mRef.
        CFType::Release();
    } catch (...) {
        // A release that fails natively cannot be reported from a destructor; the reference is gone either way.
    }
}

void CFType::Constructor(CFTypeRef ref, bool hasOwnership) { AdoptNoVerify(VerifyType(ref), hasOwnership); }

// Expects a wrapper that holds nothing yet, because mRef is overwritten without a release. With
// hasOwnership the caller's count passes to the wrapper; without it the caller keeps its own count
// and the wrapper adds one.
void CFType::AdoptNoVerify(CFTypeRef ref, bool hasOwnership) {
    mRef = ref.value;
    // Must come after the assignment, since Retain reads the reference back through Handle.
    if (!hasOwnership) Retain();
}

CFTypeRef CFType::VerifyType(CFTypeRef ref) const {
    // Nil passes for every class, which is how a failed platform create call ends up as a null
    // wrapper instead of an exception.
    if (!ref.value) return ref;
    CFTypeID expected = Event_ClassID(), actual = CFGetTypeID(ref.value);
    if (expected == actual) return ref;
    // TypeDescription gives "" for id 0, so the message needs wording of its own for that case.
    framework::String expectedText = expected ? TypeDescription(expected) : framework::String("no particular type");
    throw framework::TypeMismatchException("CFTypeRef " + HexAddress(ref.value) + " has ID " + TypeDescription(actual) +
                                           " but " + expectedText + " was expected.");
}

int32_t CFType::Operator_Compare(const CFType* other) const {
    auto mine = reinterpret_cast<uintptr_t>(Handle().value);
    auto theirs = other ? reinterpret_cast<uintptr_t>(other->Handle().value) : 0;
    // Yields -1, 0 or 1 without subtracting addresses, whose 64-bit difference would not fit the
    // result. A reference at 0x20 against nil gives 1 - 0 = 1.
    return (mine > theirs) - (mine < theirs);
}

bool CFType::Equals(const CFType* other) const {
    // Nil on either side is settled before the platform call, because CFEqual must not be given a
    // null reference.
    bool otherNull = !other || other->IsNULL();
    if (IsNULL()) return otherNull;
    if (otherNull) return false;
    auto equal = framework::System::BindFunction<decltype(CFEqual)>("CFEqual", kCarbon);
    return equal(Operator_Convert().value, other->Operator_Convert().value) != 0;
}

CFHashCode CFType::Hash() const {
    if (!mRef) return 0;
    return framework::System::BindFunction<decltype(CFHash)>("CFHash", kCarbon)(mRef);
}

int32_t CFType::RefCount() const {
    if (!mRef) return 0;
    return static_cast<int32_t>(
        framework::System::BindFunction<decltype(CFGetRetainCount)>("CFGetRetainCount", kCoreFoundation)(mRef));
}

void CFType::Retain() {
    if (Handle().value) framework::System::BindFunction<decltype(CFRetain)>("CFRetain", kCoreFoundation)(Handle().value);
}

void CFType::Release() {
    if (Handle().value)
        framework::System::BindFunction<decltype(CFRelease)>("CFRelease", kCoreFoundation)(Handle().value);
}

void CFType::Show() const {
    if (mRef) framework::System::BindFunction<decltype(CFShow)>("CFShow", kCoreFoundation)(mRef);
}

CFTypeID CFType::TypeID() const { return mRef ? CFGetTypeID(mRef) : 0; }

framework::String CFType::Description() const {
    if (!mRef) return "";
    auto copy = framework::System::BindFunction<decltype(CFCopyDescription)>("CFCopyDescription", kCoreFoundation);
    // CFCopyDescription hands over a count, so the temporary wrapper takes ownership and releases
    // the text on return.
    CFString description(copy(Operator_Convert().value), true);
    return description.StringValue();
}

framework::String CFType::TypeDescription(CFTypeID id) {
    if (id == 0) return "";
    Owned<CFStringRef> description{CFCopyTypeIDDescription(id)};
    return framework::StringFromCFString(description.get());
}

bool CFType::WriteToFile(const framework::Ref<framework::FolderItem>& file, bool asXML) const {
    // The class of this wrapper decides, not the reference: a plain CFType fails the cast even if
    // its reference could be written as a property list.
    if (!mRef || !file || !dynamic_cast<const CFPropertyList*>(this)) return false;
    auto stream = framework::New<CFWriteStream>(NewCFURL(file), false);
    if (!stream->Open()) return false;
    // A wrapper of its own, so that one that lives outside a Ref can be written as well.
    auto self = std::dynamic_pointer_cast<CFPropertyList>(NewObject(mRef, false, 0));
    // Receives the reason for a failure and is then dropped; the caller learns only True or False.
    framework::String errorText;
    // The stream wrapper made the stream, so it closes it on every way out, a raised write included.
    return WritePropertyList(self, stream, asXML ? kCFPropertyListXMLFormat_v1_0 : kCFPropertyListBinaryFormat_v1_0,
                             errorText);
}

framework::Ref<CFPropertyList> CFType::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file,
                                                           int32_t mutability) {
    if (!file) throw framework::NilObjectException("No file");
    auto stream = framework::BinaryStream::Open(file);
    if (!stream) throw framework::NilObjectException("The file " + file->NativePath() + " cannot be opened");
    // The whole file is read into memory before parsing.
    return CreateFromPListString(stream->Read(stream->Length()), mutability);
}

framework::Ref<CFPropertyList> CFType::CreateFromPListString(const framework::String& text, int32_t mutability) {
    framework::String errorText;
    return PropertyListFromString(text, mutability, errorText);
}

framework::Ref<CFType> CFType::NewObject(CFTypeRef ref, bool hasOwnership, int32_t mutability) {
    if (!ref.value) return framework::New<CFType>();
    CFTypeID type = CFGetTypeID(ref.value);
    // Containers turn mutable for any non-zero mutability, strings and data only for exactly 2.
    // With 1, an array reference gets a CFMutableArray but a string reference a plain CFString.
    if (type == CFArray::ClassID()) return mutability ? wrap<CFMutableArray>(ref, hasOwnership) : wrap<CFArray>(ref, hasOwnership);
    if (type == CFBoolean::ClassID()) {
        auto shared = CFBoolean::Get(ref);
        if (hasOwnership) CFRelease(ref.value);  // the shared wrapper holds its own count
        return shared;
    }
    if (type == CFData::ClassID())
        return mutability == 2 ? wrap<CFMutableData>(ref, hasOwnership) : wrap<CFData>(ref, hasOwnership);
    if (type == CFDate::ClassID()) return wrap<CFDate>(ref, hasOwnership);
    if (type == CFDictionary::ClassID())
        return mutability ? wrap<CFMutableDictionary>(ref, hasOwnership) : wrap<CFDictionary>(ref, hasOwnership);
    if (type == CFNumber::ClassID()) return wrap<CFNumber>(ref, hasOwnership);
    if (type == CFString::ClassID())
        return mutability == 2 ? wrap<CFMutableString>(ref, hasOwnership) : wrap<CFString>(ref, hasOwnership);
    if (type == CFNull::ClassID()) return wrap<CFNull>(ref, hasOwnership);
    if (type == CFURL::ClassID()) return wrap<CFURL>(ref, hasOwnership);
    if (type == CFUUID::ClassID()) return wrap<CFUUID>(ref, hasOwnership);
    if (type == CFBundle::ClassID()) return wrap<CFBundle>(ref, hasOwnership);
    if (type == CFReadStream::ClassID()) return wrap<CFReadStream>(ref, hasOwnership);
    if (type == CFWriteStream::ClassID()) return wrap<CFWriteStream>(ref, hasOwnership);
    // A plain CFType has class id 0, which matches no live reference, so Constructor would raise
    // here. Default construction followed by AdoptNoVerify lets types without a wrapper class
    // through.
    auto plain = framework::New<CFType>();
    plain->AdoptNoVerify(ref, hasOwnership);
    return plain;
}

}  // namespace CoreFoundation
