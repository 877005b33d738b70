/*
 * Creates a Quartz pattern from the caller's info, geometry and callbacks, and owns it.
 */
#include "wrappers/coregraphics/CGPattern.h"

#include "wrappers/coregraphics/QuartzFunction.h"

namespace CoreGraphics {

// Four bytes of version, four of padding and two 8-byte pointers; a 32-bit build stops here.
static_assert(sizeof(CGPatternCallbacks) == 24);

CGPattern::CGPattern(void* info, CGRect bounds, CGAffineTransform matrix, double xStep, double yStep,
                     CGPatternTiling tiling, bool isColored, CGPatternCallbacks callbacks) {
    auto create = QuartzFunction<decltype(::CGPatternCreate)>("CGPatternCreate");
    Constructor(create(info, bounds, matrix, xStep, yStep, tiling, isColored, &callbacks), true);
}

CFTypeID CGPattern::ClassID() {
    static const CFTypeID id = ::CGPatternGetTypeID();
    return id;
}

}  // namespace CoreGraphics
