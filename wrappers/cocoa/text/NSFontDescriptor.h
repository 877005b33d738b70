#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSAffineTransform;
class NSDictionary;
class NSSet;

// A native font descriptor: a dictionary of font attributes that describes a font without making it.
// Object arguments are taken leniently: nil, or a wrapper of nothing, crosses as nil.
class NSFontDescriptor : public NSObject {
public:
    using NSObject::NSObject;
    // A new descriptor of the attributes; the wrapper holds the one reference to it.
    explicit NSFontDescriptor(const framework::Ref<NSDictionary>& attributes);
    virtual void Constructor(const framework::Ref<NSDictionary>& attributes);
    using NSObject::Constructor;

    static framework::Ref<NSFontDescriptor> FontDescriptorWithFontAttributes(const framework::Ref<NSDictionary>& attributes);
    static framework::Ref<NSFontDescriptor> FontDescriptorWithName(const framework::String& name, float size);
    static framework::Ref<NSFontDescriptor> FontDescriptorWithName(const framework::String& name,
                                                                   const framework::Ref<NSAffineTransform>& matrix);

    // The attribute keys, read by symbol name at each call; "" where the running system lacks one.
    static framework::String NSFontCascadeListAttribute();
    static framework::String NSFontCharacterSetAttribute();
    static framework::String NSFontColorAttribute();
    static framework::String NSFontFaceAttribute();
    static framework::String NSFontFamilyAttribute();
    static framework::String NSFontFeatureSettingsAttribute();
    static framework::String NSFontFixedAdvanceAttribute();
    static framework::String NSFontMatrixAttribute();
    static framework::String NSFontNameAttribute();
    static framework::String NSFontSizeAttribute();
    static framework::String NSFontTraitsAttribute();
    static framework::String NSFontVariationAttribute();
    static framework::String NSFontVisibleNameAttribute();

    virtual framework::Ref<NSDictionary> FontAttributes() const;
    virtual framework::Ref<NSFontDescriptor> FontDescriptorByAddingAttributes(const framework::Ref<NSDictionary>& attributes) const;
    virtual framework::Ref<NSFontDescriptor> FontDescriptorWithFace(const framework::String& face) const;
    virtual framework::Ref<NSFontDescriptor> FontDescriptorWithFamily(const framework::String& family) const;
    virtual framework::Ref<NSFontDescriptor> FontDescriptorWithMatrix(const framework::Ref<NSAffineTransform>& matrix) const;
    virtual framework::Ref<NSFontDescriptor> FontDescriptorWithSize(float size) const;
    virtual framework::Ref<NSFontDescriptor> FontDescriptorWithSymbolicTraits(uint32_t traits) const;
    // Never nil: empty when nothing matches.
    virtual std::vector<framework::Ref<NSFontDescriptor>> MatchingFontDescriptorsWithMandatoryKeys(
        const framework::Ref<NSSet>& keys) const;
    virtual framework::Ref<NSFontDescriptor> MatchingFontDescriptorWithMandatoryKeys(const framework::Ref<NSSet>& keys) const;
    virtual framework::Ref<NSAffineTransform> Matrix() const;  // nil without a matrix
    // The value as a plain wrapper, never a more specific one; nil for an absent key.
    virtual framework::Ref<NSObject> ObjectForKey(const framework::String& key) const;
    virtual float PointSize() const;
    virtual framework::String PostscriptName() const;
    virtual uint32_t SymbolicTraits() const;

    framework::String ClassName() const override { return "Cocoa.NSFontDescriptor"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
