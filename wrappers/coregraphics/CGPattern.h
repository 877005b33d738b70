#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreGraphics {

// A Quartz pattern, as a pattern colour hands it back.
class CGPattern : public CoreFoundation::CFType {
public:
    CGPattern() = default;
    CGPattern(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGPattern"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
};

}  // namespace CoreGraphics
