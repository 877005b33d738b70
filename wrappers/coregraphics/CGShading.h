#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreGraphics {

// A Quartz shading; its members come with the shading layer.
class CGShading : public CoreFoundation::CFType {
public:
    CGShading() = default;
    CGShading(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGShading"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
};

}  // namespace CoreGraphics
