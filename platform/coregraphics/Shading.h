#pragma once
#include "platform/coregraphics/Context.h"
#include "platform/coregraphics/GState.h"

namespace coregraphics {

// An axial shading (both radii 0) or a radial one, over a function it holds a count of.
class Shading : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGShading";

    struct Geometry {
        bool radial;
        CGPoint start, end;
        CGFloat startRadius, endRadius;
        bool extendStart, extendEnd;
    };
    Shading(CGColorSpaceRef space, CGFunctionRef function, Geometry geometry)
        : space_(keep(space)), function_(keep(function)), geometry_(geometry) {}

    // Paints the shading over the context's clip.
    void Draw(Context& context) const;

private:
    // Cairo's gradient in user space with a stop per step of the function's domain.
    cairo_pattern_t* Gradient(std::size_t steps) const;
    // The gradient that paints only beyond the one extended end.
    cairo_pattern_t* Extension(cairo_pattern_t* gradient) const;
    std::size_t DeviceSteps(const Context& context) const;

    Kept space_, function_;
    Geometry geometry_;
};

}  // namespace coregraphics
