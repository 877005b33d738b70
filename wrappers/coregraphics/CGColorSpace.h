#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreGraphics {

// A Quartz colour space: made by name or as device RGB; it reports how many components its colours have.
class CGColorSpace : public CoreFoundation::CFType {
public:
    CGColorSpace() = default;
    CGColorSpace(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    // Nil for a name Quartz does not know.
    static framework::Ref<CGColorSpace> CreateWithName(const framework::String& name);
    // A new space at every call.
    static framework::Ref<CGColorSpace> DeviceRGB();
    static framework::Ref<CGColorSpace> GenericGray();
    static framework::Ref<CGColorSpace> GenericRGB();
    int32_t ComponentCount() const;  // 0 for a wrapper of nil

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGColorSpace"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    CGColorSpaceRef ref() const { return static_cast<CGColorSpaceRef>(const_cast<void*>(Reference())); }
};

}  // namespace CoreGraphics
