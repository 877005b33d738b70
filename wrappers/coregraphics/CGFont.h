#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreGraphics {

// A Quartz font; its members come with the font layer.
class CGFont : public CoreFoundation::CFType {
public:
    CGFont() = default;
    CGFont(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGFont"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
};

}  // namespace CoreGraphics
