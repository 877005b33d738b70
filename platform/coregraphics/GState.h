#pragma once
#include <cairo.h>

#include <memory>
#include <vector>

#include "platform/coregraphics/CoreGraphics.h"

namespace coregraphics {

// A counted Quartz reference the graphics state keeps; copies of the state share the one count.
using Kept = std::shared_ptr<const void>;
Kept keep(const void* reference);

struct RGBA {
    CGFloat red = 0, green = 0, blue = 0, alpha = 1;
};

// A fill or stroke: a colour, or a pattern with its components (kept for the pattern drawing still to come).
struct Paint {
    RGBA color;
    Kept pattern;
    std::vector<CGFloat> patternComponents;
};

struct Shadow {
    bool on = false;
    CGSize offset{0, 0};  // in device space, y up
    CGFloat blur = 0;
    RGBA color{0, 0, 0, 1.0 / 3.0};
};

// What SaveGState saves and RestoreGState brings back, besides cairo's clip.
struct GState {
    // User space to cairo's pixels (y down): the context's flip composed with the CTM, built step by step as
    // cairo builds its own matrix, so that paths land on the same pixels.
    CGAffineTransform toPixels{1, 0, 0, 1, 0, 0};
    Paint fill, stroke;
    CGFloat lineWidth = 1;
    CGLineCap cap = kCGLineCapButt;
    CGLineJoin join = kCGLineJoinMiter;
    CGFloat miterLimit = 10;
    std::vector<CGFloat> dash;
    CGFloat dashPhase = 0;
    CGFloat flatness = 0.5;
    CGFloat alpha = 1;
    CGBlendMode blend = kCGBlendModeNormal;
    Shadow shadow;
    CGInterpolationQuality interpolation = kCGInterpolationDefault;
    CGColorRenderingIntent intent = kCGRenderingIntentDefault;
    CGSize patternPhase{0, 0};
    bool shouldAntialias = true, allowsAntialiasing = true, shouldSmoothFonts = true;
    Kept font;
    CGFloat fontSize = 0;
    CGAffineTransform textMatrix{1, 0, 0, 1, 0, 0};  // its translation is the text position
    // Device-sized coverage that a clip to a mask leaves; none when only cairo's clip applies.
    std::shared_ptr<cairo_surface_t> clipMask;
};

}  // namespace coregraphics
