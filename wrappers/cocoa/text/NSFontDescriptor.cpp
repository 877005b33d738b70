/*
 * Builds, derives, searches and reads native font descriptors by sending each request to the
 * platform and wrapping its answer. A descriptor comes either from an attribute dictionary or from
 * the class-level factories, which send to the cached class. The members that derive one leave the
 * receiver as it is and give back another descriptor, so calls can be chained and the result must
 * be kept. Strings are converted to native ones before a message goes out, and the attribute
 * constants supply the keys that the lookup by key takes.
 */
#include "wrappers/cocoa/text/NSFontDescriptor.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSSet.h"
#include "wrappers/cocoa/graphics/NSAffineTransform.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/Frameworks.h"

namespace Cocoa {

using framework::Ref;
using framework::String;
using objc::Id;

// Descriptors are not in the wrapper factory's table: only these members and the font classes wrap them.

objc::ClassRef NSFontDescriptor::ClassRef() {
    // Looked up on the first call and kept for the life of the process; the language makes that
    // first initialization thread-safe.
    static const objc::ClassRef cls = NSClassFromString("NSFontDescriptor");
    return cls;
}

// The qualified name binds the call to this class's Constructor, with no virtual dispatch while
// the object is still being built.
NSFontDescriptor::NSFontDescriptor(const Ref<NSDictionary>& attributes) { NSFontDescriptor::Constructor(attributes); }

void NSFontDescriptor::Constructor(const Ref<NSDictionary>& attributes) {
    // alloc and init hand over the one reference the wrapper keeps.
    NSObject::Constructor(
        InitializeWith(Allocate("NSFontDescriptor"), "initWithFontAttributes:", NativeOf(attributes.get())), true);
}

// Unlike alloc and init, the platform's factory method hands over no reference, hence the unowned
// wrap here and in the members below.
Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithFontAttributes(const Ref<NSDictionary>& attributes) {
    return WrapUnowned<NSFontDescriptor>(
        objc::send<Id>(ClassRef(), "fontDescriptorWithFontAttributes:", NativeOf(attributes.get())));
}

Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithName(const String& name, float size) {
    // The local keeps the native string alive until the message has returned.
    objc::Owned native = objc::toNSString(name);
    // Braces allow only a widening conversion, so the float arrives exactly and in the type the
    // method declares.
    return WrapUnowned<NSFontDescriptor>(
        objc::send<Id>(ClassRef(), "fontDescriptorWithName:size:", native.get(), objc::CGFloat{size}));
}

Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithName(const String& name, const Ref<NSAffineTransform>& matrix) {
    objc::Owned native = objc::toNSString(name);
    return WrapUnowned<NSFontDescriptor>(
        objc::send<Id>(ClassRef(), "fontDescriptorWithName:matrix:", native.get(), NativeOf(matrix.get())));
}

// In this group the literal is the symbol's name, not necessarily the key's text. The compiler
// cannot check it, so its spelling must match the platform's symbol exactly.
String NSFontDescriptor::NSFontCascadeListAttribute() { return StringConstant("NSFontCascadeListAttribute"); }
String NSFontDescriptor::NSFontCharacterSetAttribute() { return StringConstant("NSFontCharacterSetAttribute"); }
String NSFontDescriptor::NSFontColorAttribute() { return StringConstant("NSFontColorAttribute"); }
String NSFontDescriptor::NSFontFaceAttribute() { return StringConstant("NSFontFaceAttribute"); }
String NSFontDescriptor::NSFontFamilyAttribute() { return StringConstant("NSFontFamilyAttribute"); }
String NSFontDescriptor::NSFontFeatureSettingsAttribute() { return StringConstant("NSFontFeatureSettingsAttribute"); }
String NSFontDescriptor::NSFontFixedAdvanceAttribute() { return StringConstant("NSFontFixedAdvanceAttribute"); }
String NSFontDescriptor::NSFontMatrixAttribute() { return StringConstant("NSFontMatrixAttribute"); }
String NSFontDescriptor::NSFontNameAttribute() { return StringConstant("NSFontNameAttribute"); }
String NSFontDescriptor::NSFontSizeAttribute() { return StringConstant("NSFontSizeAttribute"); }
String NSFontDescriptor::NSFontTraitsAttribute() { return StringConstant("NSFontTraitsAttribute"); }
String NSFontDescriptor::NSFontVariationAttribute() { return StringConstant("NSFontVariationAttribute"); }
String NSFontDescriptor::NSFontVisibleNameAttribute() { return StringConstant("NSFontVisibleNameAttribute"); }

Ref<NSDictionary> NSFontDescriptor::FontAttributes() const {
    return WrapUnowned<NSDictionary>(objc::send<Id>(Operator_Convert(), "fontAttributes"));
}

Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorByAddingAttributes(const Ref<NSDictionary>& attributes) const {
    return WrapUnowned<NSFontDescriptor>(
        objc::send<Id>(Operator_Convert(), "fontDescriptorByAddingAttributes:", NativeOf(attributes.get())));
}

Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithFace(const String& face) const {
    objc::Owned native = objc::toNSString(face);
    return WrapUnowned<NSFontDescriptor>(objc::send<Id>(Operator_Convert(), "fontDescriptorWithFace:", native.get()));
}

Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithFamily(const String& family) const {
    objc::Owned native = objc::toNSString(family);
    return WrapUnowned<NSFontDescriptor>(objc::send<Id>(Operator_Convert(), "fontDescriptorWithFamily:", native.get()));
}

Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithMatrix(const Ref<NSAffineTransform>& matrix) const {
    return WrapUnowned<NSFontDescriptor>(
        objc::send<Id>(Operator_Convert(), "fontDescriptorWithMatrix:", NativeOf(matrix.get())));
}

Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithSize(float size) const {
    return WrapUnowned<NSFontDescriptor>(
        objc::send<Id>(Operator_Convert(), "fontDescriptorWithSize:", objc::CGFloat{size}));
}

// The traits are a bit mask passed on unchanged; the platform's type for it is 32 bits wide, so
// the parameter must stay that size.
Ref<NSFontDescriptor> NSFontDescriptor::FontDescriptorWithSymbolicTraits(uint32_t traits) const {
    return WrapUnowned<NSFontDescriptor>(objc::send<Id>(Operator_Convert(), "fontDescriptorWithSymbolicTraits:", traits));
}

// Fetches the matches as one native array and wraps each element, keeping the platform's order.
// The vector is empty both when the platform answers nil and when it finds no match, so a caller
// cannot tell the two apart.
std::vector<Ref<NSFontDescriptor>> NSFontDescriptor::MatchingFontDescriptorsWithMandatoryKeys(const Ref<NSSet>& keys) const {
    std::vector<Ref<NSFontDescriptor>> matches;
    Id answer = objc::send<Id>(Operator_Convert(), "matchingFontDescriptorsWithMandatoryKeys:", NativeOf(keys.get()));
    if (!answer) return matches;
    // False because the array was not handed over with a reference, in contrast to the true in
    // Constructor.
    NSArray array(answer, false);
    auto count = static_cast<uint32_t>(array.Count());
    auto block = array.ValuesArray(NSMakeRange(0, count));
    // The block holds native pointers side by side, so the offset is counted in bytes: with 8-byte
    // pointers, three matches are read at 0, 8 and 16. A count of zero skips the loop.
    for (uint32_t n = 0; n < count; ++n)
        matches.push_back(framework::New<NSFontDescriptor>(static_cast<Id>(block->PtrValue(n * sizeof(Id))), false));
    return matches;
}

Ref<NSFontDescriptor> NSFontDescriptor::MatchingFontDescriptorWithMandatoryKeys(const Ref<NSSet>& keys) const {
    return WrapUnowned<NSFontDescriptor>(
        objc::send<Id>(Operator_Convert(), "matchingFontDescriptorWithMandatoryKeys:", NativeOf(keys.get())));
}

Ref<NSAffineTransform> NSFontDescriptor::Matrix() const {
    return WrapUnowned<NSAffineTransform>(objc::send<Id>(Operator_Convert(), "matrix"));
}

// The value's class depends on the key, for example a string for the name but a dictionary for the
// traits, so the result is typed as the base wrapper.
Ref<NSObject> NSFontDescriptor::ObjectForKey(const String& key) const {
    objc::Owned native = objc::toNSString(key);
    return WrapUnowned<NSObject>(objc::send<Id>(Operator_Convert(), "objectForKey:", native.get()));
}

float NSFontDescriptor::PointSize() const {
    // The message must be sent with the platform's own return type, and only its result is cut to
    // float. A size that began as a float, such as 10.5, comes through unchanged.
    return static_cast<float>(objc::send<objc::CGFloat>(Operator_Convert(), "pointSize"));
}

String NSFontDescriptor::PostscriptName() const {
    return objc::toString(objc::send<Id>(Operator_Convert(), "postscriptName"));
}

uint32_t NSFontDescriptor::SymbolicTraits() const { return objc::send<uint32_t>(Operator_Convert(), "symbolicTraits"); }

}  // namespace Cocoa
