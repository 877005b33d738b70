#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreGraphics {

// The caller's own callbacks in the platform's layout: version, padding, then the draw and release callbacks
// (24 bytes). Quartz's tiling modes pass unchanged.
using CGPatternCallbacks = ::CGPatternCallbacks;
using CGPatternTiling = ::CGPatternTiling;

// A Quartz pattern over the caller's callbacks. What info points to stays the caller's to keep valid while
// Quartz may draw the pattern: the wrapper keeps nothing alive but the native pattern.
class CGPattern : public CoreFoundation::CFType {
public:
    CGPattern() = default;
    CGPattern(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    CGPattern(void* info, CGRect bounds, CGAffineTransform matrix, double xStep, double yStep, CGPatternTiling tiling,
              bool isColored, CGPatternCallbacks callbacks);

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGPattern"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
};

}  // namespace CoreGraphics
