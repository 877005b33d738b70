#include "wrappers/cocoa/strings/NSCharacterSet.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Scheduler.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/strings/NSMutableCharacterSet.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {

const bool registered = RegisterWrapper<NSCharacterSet>("NSCharacterSet");

using objc::BOOL;
using objc::Id;

// A bitmap representation, as callers read it by offset: one bit per code point, least significant first,
// the basic plane's 8,192 bytes always, then for each further plane with members the plane's number in one
// byte and its 8,192 bytes. The platform keeps one bitmap over all code points, cut after its last member.
constexpr std::size_t kPlaneBytes = 8192;
constexpr unsigned kPlanes = 17;

// The plane's part of the platform's bitmap; bytes past its end are zero.
std::string planeOf(std::string_view bitmap, unsigned plane) {
    std::string part(bitmap.substr(std::min<std::size_t>(bitmap.size(), plane * kPlaneBytes), kPlaneBytes));
    part.resize(kPlaneBytes, '\0');
    return part;
}

std::string inPlanes(std::string_view bitmap) {
    std::string planes = planeOf(bitmap, 0);
    for (unsigned plane = 1; plane < kPlanes; ++plane) {
        std::string part = planeOf(bitmap, plane);
        if (part.find_first_not_of('\0') == std::string::npos) continue;
        planes += static_cast<char>(plane);
        planes += part;
    }
    return planes;
}

// The platform's bitmap of one laid out in planes; none for data of any other length or plane number,
// which the platform reads as it is.
std::optional<std::string> overAllCodePoints(std::string_view planes) {
    if (planes.size() <= kPlaneBytes || (planes.size() - kPlaneBytes) % (kPlaneBytes + 1) != 0) return std::nullopt;
    std::string bitmap(planes.substr(0, kPlaneBytes));
    for (std::size_t at = kPlaneBytes; at < planes.size(); at += kPlaneBytes + 1) {
        auto plane = static_cast<unsigned char>(planes[at]);
        if (plane == 0 || plane >= kPlanes) return std::nullopt;
        bitmap.resize(std::max<std::size_t>(bitmap.size(), (plane + 1) * kPlaneBytes), '\0');
        bitmap.replace(plane * kPlaneBytes, kPlaneBytes, planes.substr(at + 1, kPlaneBytes));
    }
    return bitmap;
}

// The platform's bitmap of the data, or the data as it is.
Id readable(Id bitmap) {
    std::optional<std::string> flat = bitmap ? overAllCodePoints(gnustep::BytesOf(bitmap)) : std::nullopt;
    return flat ? gnustep::AutoreleasedData(*flat) : bitmap;
}

framework::Ref<NSCharacterSet> wrap(Id answer) {
    return answer ? framework::New<NSCharacterSet>(answer, false) : nullptr;
}

bool lowestBit(BOOL answer) { return (answer & 1) != 0; }

}  // namespace

objc::ClassRef NSCharacterSet::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSCharacterSet");
    return cls;
}

framework::Ref<NSCharacterSet> NSCharacterSet::Standard(const char* selector) {
    return wrap(objc::send<Id>(ClassRef(), selector));
}

framework::Ref<NSCharacterSet> NSCharacterSet::AlphanumericCharacterSet() { return Standard("alphanumericCharacterSet"); }
framework::Ref<NSCharacterSet> NSCharacterSet::CapitalizedLetterCharacterSet() {
    return Standard("capitalizedLetterCharacterSet");
}
framework::Ref<NSCharacterSet> NSCharacterSet::ControlCharacterSet() { return Standard("controlCharacterSet"); }
framework::Ref<NSCharacterSet> NSCharacterSet::DecimalDigitCharacterSet() { return Standard("decimalDigitCharacterSet"); }
framework::Ref<NSCharacterSet> NSCharacterSet::DecomposableCharacterSet() { return Standard("decomposableCharacterSet"); }
framework::Ref<NSCharacterSet> NSCharacterSet::IllegalCharacterSet() { return Standard("illegalCharacterSet"); }
framework::Ref<NSCharacterSet> NSCharacterSet::LetterCharacterSet() { return Standard("letterCharacterSet"); }
framework::Ref<NSCharacterSet> NSCharacterSet::LowercaseLetterCharacterSet() {
    return Standard("lowercaseLetterCharacterSet");
}
framework::Ref<NSCharacterSet> NSCharacterSet::NewlineCharacterSet() { return Standard("newlineCharacterSet"); }
framework::Ref<NSCharacterSet> NSCharacterSet::NonBaseCharacterSet() { return Standard("nonBaseCharacterSet"); }
framework::Ref<NSCharacterSet> NSCharacterSet::PunctuationCharacterSet() { return Standard("punctuationCharacterSet"); }
framework::Ref<NSCharacterSet> NSCharacterSet::SymbolCharacterSet() { return Standard("symbolCharacterSet"); }
framework::Ref<NSCharacterSet> NSCharacterSet::UppercaseLetterCharacterSet() {
    return Standard("uppercaseLetterCharacterSet");
}
framework::Ref<NSCharacterSet> NSCharacterSet::WhitespaceAndNewlineCharacterSet() {
    return Standard("whitespaceAndNewlineCharacterSet");
}
framework::Ref<NSCharacterSet> NSCharacterSet::WhitespaceCharacterSet() { return Standard("whitespaceCharacterSet"); }

framework::Ref<NSCharacterSet> NSCharacterSet::CharacterSetWithBitmapRepresentation(
    const framework::Ref<NSData>& bitmap) {
    return wrap(SetOfBitmap(ClassRef(), bitmap));
}

objc::Id NSCharacterSet::SetOfBitmap(objc::ClassRef cls, const framework::Ref<NSData>& bitmap) {
    return objc::send<Id>(cls, "characterSetWithBitmapRepresentation:", readable(NativeOf(bitmap.get())));
}

objc::Id NSCharacterSet::SetOfFile(objc::ClassRef cls, const framework::Ref<framework::FolderItem>& file) {
    if (!file) return nullptr;
    // The platform reads a file it cannot open as an empty bitmap and answers an empty set: such a
    // file gives no set here, as it does natively elsewhere.
    std::string native = file->NativePath().ToUTF8();
    if (access(native.c_str(), R_OK) != 0) return nullptr;
    objc::Owned path = objc::toNSString(file->NativePath());
    Id set = objc::send<Id>(cls, "characterSetWithContentsOfFile:", path.get());
    if (!set) return nullptr;
    // The platform reads every file as its own layout: a file laid out in planes is read again in planes.
    Id bytes = objc::send<Id>(NSClassFromString("NSData"), "dataWithContentsOfFile:", path.get());
    Id bitmap = readable(bytes);
    return bitmap == bytes ? set : objc::send<Id>(cls, "characterSetWithBitmapRepresentation:", bitmap);
}

framework::Ref<NSCharacterSet> NSCharacterSet::CreateFromFile(const framework::Ref<framework::FolderItem>& file) {
    return wrap(SetOfFile(ClassRef(), file));
}

framework::Ref<NSCharacterSet> NSCharacterSet::CharacterSetWithRange(NSRange range) {
    return wrap(objc::send<Id>(ClassRef(), "characterSetWithRange:", range));
}

framework::Ref<NSCharacterSet> NSCharacterSet::CreateFromString(const framework::String& characters) {
    objc::Owned native = objc::toNSString(characters);
    return framework::New<NSCharacterSet>(
        objc::send<Id>(NSClassFromString("NSCharacterSet"), "characterSetWithCharactersInString:", native.get()), false);
}

framework::String NSCharacterSet::AllowedCharacters() const {
    auto bitmap = BitmapRepresentation();
    if (!bitmap) throw framework::NilObjectException("The character set has no bitmap representation");
    auto block = bitmap->Data();
    bitmap = nullptr;
    // A shorter bitmap is read only as far as it goes.
    std::size_t size = std::min(block->Size(), kPlaneBytes);
    const uint8_t* bytes = block->Data();
    std::u16string members;
    for (std::size_t i = 0; i < size; ++i) {
        for (unsigned bit = 0; bit < 8; ++bit) {
            if (bytes[i] & (1u << bit)) members += static_cast<char16_t>(i * 8 + bit);
        }
        framework::YieldToScheduler();
    }
    return framework::String::FromBytes(std::string(reinterpret_cast<const char*>(members.data()), members.size() * 2),
                                        objc::unicharEncoding());
}

framework::Ref<NSData> NSCharacterSet::BitmapRepresentation() const {
    Id bitmap = objc::send<Id>(id(), "bitmapRepresentation");
    if (!bitmap) return nullptr;
    return framework::New<NSData>(gnustep::AutoreleasedData(inPlanes(gnustep::BytesOf(bitmap))), false);
}

bool NSCharacterSet::CharacterIsMember(const framework::String& character) const {
    std::u16string units = objc::toCharacters(character);
    if (units.empty()) return false;
    return lowestBit(objc::send<BOOL>(id(), "characterIsMember:", units.front()));
}

bool NSCharacterSet::HasMemberInPlane(uint8_t plane) const {
    return lowestBit(objc::send<BOOL>(id(), "hasMemberInPlane:", plane));
}

framework::Ref<NSCharacterSet> NSCharacterSet::InvertedSet() const { return wrap(objc::send<Id>(id(), "invertedSet")); }

bool NSCharacterSet::IsSupersetOfSet(const framework::Ref<NSCharacterSet>& other) const {
    return lowestBit(objc::send<BOOL>(id(), "isSupersetOfSet:", NativeOf(other.get())));
}

bool NSCharacterSet::LongCharacterIsMember(uint32_t codePoint) const {
    return lowestBit(objc::send<BOOL>(id(), "longCharacterIsMember:", codePoint));
}

framework::Ref<NSMutableCharacterSet> NSCharacterSet::MakeMutableCopy() {
    return framework::New<NSMutableCharacterSet>(MutableCopy(), true);
}

}  // namespace Cocoa
