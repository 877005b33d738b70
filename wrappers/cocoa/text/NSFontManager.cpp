#include "wrappers/cocoa/text/NSFontManager.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSFontDescriptor.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

using framework::Ref;
using framework::String;
using objc::Id;

namespace {
const bool registered = RegisterWrapper<NSFontManager>("NSFontManager");

constexpr int32_t kItalicMask = 1;
constexpr int32_t kBoldMask = 2;
constexpr int32_t kRegularWeight = 5;

Id sharedNative() { return objc::send<Id>(NSClassFromString("NSFontManager"), "sharedFontManager"); }

// A native answer that may be nil, as a plain array wrapper (of nothing for nil) for the name lists.
Ref<NSArray> arrayOf(Id answer) { return framework::New<NSArray>(answer, false); }
}  // namespace

NSFontManager::NSFontManager() { NSFontManager::Constructor(); }

void NSFontManager::Constructor() { NSObject::Constructor(SharedManager()->id(), false); }

Ref<NSFontManager> NSFontManager::SharedManager() {
    // Kept for the whole run, as the native font manager is.
    static const auto& shared = *new Ref<NSFontManager>(framework::New<NSFontManager>(sharedNative(), false));
    return shared;
}

bool NSFontManager::Enabled() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isEnabled")); }
void NSFontManager::Enabled(bool value) { objc::send(Operator_Convert(), "setEnabled:", ToBOOL(value)); }

bool NSFontManager::AddCollection(const String& name, int32_t options) {
    objc::Owned native = objc::toNSString(name);
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "addCollection:options:", native.get(), options));
}

void NSFontManager::AddFontDescriptors(const std::vector<Ref<NSFontDescriptor>>& descriptors, const String& collection) {
    auto array = NSArray::CreateWithObjects({descriptors.begin(), descriptors.end()});
    if (!array) throw framework::NilObjectException("No font descriptors to add");
    objc::Owned native = objc::toNSString(collection);
    objc::send(Operator_Convert(), "addFontDescriptors:toCollection:", array->id(), native.get());
}

bool NSFontManager::RemoveCollection(const String& name) {
    objc::Owned native = objc::toNSString(name);
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "removeCollection:", native.get()));
}

void NSFontManager::RemoveFontDescriptor(const Ref<NSFontDescriptor>& descriptor, const String& collection) {
    objc::Owned native = objc::toNSString(collection);
    objc::send(Operator_Convert(), "removeFontDescriptor:fromCollection:", NativeOf(descriptor.get()), native.get());
}

std::vector<String> NSFontManager::GetStringValues(const Ref<NSArray>& array) { return array->StringValues(); }

std::vector<String> NSFontManager::CollectionNames() const {
    return GetStringValues(arrayOf(objc::send<Id>(Operator_Convert(), "collectionNames")));
}

std::vector<Ref<NSFontDescriptor>> NSFontManager::FontDescriptorsInCollection(const String& collection) const {
    objc::Owned native = objc::toNSString(collection);
    std::vector<Ref<NSFontDescriptor>> descriptors;
    Id answer = objc::send<Id>(Operator_Convert(), "fontDescriptorsInCollection:", native.get());
    if (!answer) return descriptors;
    NSArray array(answer, false);
    for (int32_t n = 0; n < array.Count(); ++n)
        descriptors.push_back(framework::New<NSFontDescriptor>(static_cast<Id>(array.Value(n)), false));
    return descriptors;
}

std::vector<String> NSFontManager::AvailableFontFamilies() const {
    return GetStringValues(arrayOf(objc::send<Id>(Operator_Convert(), "availableFontFamilies")));
}

std::vector<String> NSFontManager::AvailableFonts() const {
    return GetStringValues(arrayOf(objc::send<Id>(Operator_Convert(), "availableFonts")));
}

std::vector<String> NSFontManager::AvailableFonts(const Ref<NSFontDescriptor>& descriptor) const {
    Id answer = objc::send<Id>(Operator_Convert(), "availableFontNamesMatchingFontDescriptor:", NativeOf(descriptor.get()));
    return answer ? arrayOf(answer)->Operator_ConvertStrings() : std::vector<String>{};
}

std::vector<String> NSFontManager::AvailableFonts(uint32_t traits) const {
    Id answer = objc::send<Id>(Operator_Convert(), "availableFontNamesWithTraits:", traits);
    return answer ? arrayOf(answer)->Operator_ConvertStrings() : std::vector<String>{};
}

std::vector<String> NSFontManager::AvailableMembersOfFontFamily(const String& family) const {
    // Each member is an array of its own (PostScript name, face, weight, traits): the name stands for it.
    objc::Owned native = objc::toNSString(family);
    std::vector<String> names;
    Id answer = objc::send<Id>(Operator_Convert(), "availableMembersOfFontFamily:", native.get());
    if (!answer) return names;
    NSArray members(answer, false);
    for (int32_t n = 0; n < members.Count(); ++n)
        names.push_back(objc::toString(objc::send<Id>(static_cast<Id>(members.Value(n)), "objectAtIndex:", objc::NSUInteger{0})));
    return names;
}

Ref<NSFont> NSFontManager::ConvertFontToFace(const Ref<NSFont>& font, const String& face) {
    objc::Owned native = objc::toNSString(face);
    return WrapUnowned<NSFont>(objc::send<Id>(Operator_Convert(), "convertFont:toFace:", NativeOf(font.get()), native.get()));
}

Ref<NSFont> NSFontManager::ConvertFontToFamily(const Ref<NSFont>& font, const String& family) {
    objc::Owned native = objc::toNSString(family);
    return WrapUnowned<NSFont>(
        objc::send<Id>(Operator_Convert(), "convertFont:toFamily:", NativeOf(font.get()), native.get()));
}

Ref<NSFont> NSFontManager::ConvertFontToHaveTrait(const Ref<NSFont>& font, int32_t trait) {
    if (!font) return nullptr;
    Id answer = objc::send<Id>(Operator_Convert(), "convertFont:toHaveTrait:", font->id(), static_cast<uint32_t>(trait));
    return framework::New<NSFont>(answer, false);
}

Ref<NSFont> NSFontManager::ConvertFontToNotHaveTrait(const Ref<NSFont>& font, uint32_t trait) {
    return WrapUnowned<NSFont>(objc::send<Id>(Operator_Convert(), "convertFont:toNotHaveTrait:", NativeOf(font.get()), trait));
}

Ref<NSFont> NSFontManager::ConvertFontToSize(const Ref<NSFont>& font, float size) {
    return WrapUnowned<NSFont>(objc::send<Id>(Operator_Convert(), "convertFont:toSize:", NativeOf(font.get()), size));
}

Ref<NSFont> NSFontManager::ConvertWeight(const Ref<NSFont>& font, bool upward) {
    return WrapUnowned<NSFont>(objc::send<Id>(Operator_Convert(), "convertWeight:ofFont:", ToBOOL(upward), NativeOf(font.get())));
}

bool NSFontManager::FontHasTraits(const String& fontName, uint32_t traits) const {
    objc::Owned native = objc::toNSString(fontName);
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "fontNamed:hasTraits:", native.get(), traits));
}

Ref<NSFont> NSFontManager::GetFont(const String& name, double size, bool bold, bool italic) {
    if (name == String("System") || name == String("SmallSystem")) {
        double points = name == String("System") ? size : NSFont::SmallSystemFontSize();
        Ref<NSFont> font = bold ? NSFont::BoldSystemFontOfSize(points) : NSFont::SystemFontOfSize(points);
        return italic ? ConvertFontToHaveTrait(font, kItalicMask) : font;
    }
    int32_t traits = (bold ? kBoldMask : 0) | (italic ? kItalicMask : 0);
    objc::Owned native = objc::toNSString(name);
    Id answer = objc::send<Id>(Operator_Convert(), "fontWithFamily:traits:weight:size:", native.get(),
                               static_cast<uint32_t>(traits), kRegularWeight, static_cast<float>(size));
    return framework::New<NSFont>(answer, false);
}

Ref<NSFont> NSFontManager::GetFontFromFamily(const String& family, int32_t traits, double size) {
    objc::Owned native = objc::toNSString(family);
    return WrapUnowned<NSFont>(objc::send<Id>(Operator_Convert(), "fontWithFamily:traits:weight:size:", native.get(),
                                              static_cast<uint32_t>(traits), kRegularWeight, static_cast<float>(size)));
}

bool NSFontManager::IsMultiple() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isMultiple")); }

String NSFontManager::LocalizedName(const String& family, const String& face) const {
    objc::Owned nativeFamily = objc::toNSString(family);
    objc::Owned nativeFace(face.IsEmpty() ? nullptr : objc::toNSString(face).take());
    return objc::toString(
        objc::send<Id>(Operator_Convert(), "localizedNameForFamily:face:", nativeFamily.get(), nativeFace.get()));
}

Ref<NSFont> NSFontManager::SelectedFont() const {
    return WrapUnowned<NSFont>(objc::send<Id>(Operator_Convert(), "selectedFont"));
}

void NSFontManager::SetSelectedFont(const Ref<NSFont>& font, bool isMultiple) {
    objc::send(Operator_Convert(), "setSelectedFont:isMultiple:", NativeOf(font.get()), ToBOOL(isMultiple));
}

uint32_t NSFontManager::TraitsOfFont(const Ref<NSFont>& font) const {
    return objc::send<uint32_t>(Operator_Convert(), "traitsOfFont:", NativeOf(font.get()));
}

int32_t NSFontManager::WeightOfFont(const Ref<NSFont>& font) const {
    return objc::send<int32_t>(Operator_Convert(), "weightOfFont:", NativeOf(font.get()));
}

}  // namespace Cocoa
