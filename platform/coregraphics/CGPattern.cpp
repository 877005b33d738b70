#include <cmath>

#include "platform/coregraphics/Context.h"
#include "platform/coregraphics/Pattern.h"
#include "platform/framework/Guarded.h"

using framework::guarded;

namespace coregraphics {

namespace {

cairo_matrix_t matrixOf(const CGAffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }

// Applies first, then then.
cairo_matrix_t compose(const cairo_matrix_t& first, const cairo_matrix_t& then) {
    cairo_matrix_t result;
    cairo_matrix_multiply(&result, &first, &then);
    return result;
}

}  // namespace

Pattern::~Pattern() {
    if (callbacks_.releaseInfo) callbacks_.releaseInfo(info_);
}

// The cell's context is y-up over the surface and shows the step-sized part of pattern space from the
// bounds' origin.
cairo_surface_t* Pattern::Cell(int width, int height, const RGBA& color) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto cell = make<CGContextRef, Context>(cairo_surface_reference(surface), nullptr);
    CGContextScaleCTM(cell, width / tiling_.xStep, height / tiling_.yStep);
    CGContextTranslateCTM(cell, -tiling_.bounds.origin.x, -tiling_.bounds.origin.y);
    if (!tiling_.colored) CGContextSetRGBFillColor(cell, color.red, color.green, color.blue, color.alpha);
    if (callbacks_.drawPattern) callbacks_.drawPattern(info_, cell);
    CGContextFlush(cell);
    CFRelease(cell);
    if (!tiling_.colored) {  // the cell's coverage in the colour
        cairo_t* cairo = cairo_create(surface);
        cairo_set_operator(cairo, CAIRO_OPERATOR_IN);
        cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha);
        cairo_paint(cairo);
        cairo_destroy(cairo);
    }
    return surface;
}

cairo_pattern_t* Pattern::Source(int height, CGSize phase, const RGBA& color) const {
    const CGAffineTransform& m = tiling_.matrix;
    if (!(tiling_.xStep > 0) || !(tiling_.yStep > 0)) return nullptr;
    // As many cell pixels as the matrix makes of a step in the device.
    int cellWidth = std::max(1, int(std::ceil(tiling_.xStep * std::hypot(m.a, m.b))));
    int cellHeight = std::max(1, int(std::ceil(tiling_.yStep * std::hypot(m.c, m.d))));
    cairo_surface_t* cell = Cell(cellWidth, cellHeight, color);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(cell);
    cairo_surface_destroy(cell);
    // Cell pixels to the device's pixels: up the cell, into pattern space, through the matrix and the phase
    // into base space, then down the device.
    cairo_matrix_t toPixels = compose(
        compose(compose(cairo_matrix_t{1, 0, 0, -1, 0, CGFloat(cellHeight)},
                        cairo_matrix_t{tiling_.xStep / cellWidth, 0, 0, tiling_.yStep / cellHeight, tiling_.bounds.origin.x,
                                       tiling_.bounds.origin.y}),
                compose(matrixOf(m), cairo_matrix_t{1, 0, 0, 1, phase.width, phase.height})),
        cairo_matrix_t{1, 0, 0, -1, 0, CGFloat(height)});
    if (cairo_matrix_invert(&toPixels) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(source);
        return nullptr;
    }
    cairo_pattern_set_matrix(source, &toPixels);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    return source;
}

}  // namespace coregraphics

extern "C" {

CGPatternRef CGPatternCreate(void* info, CGRect bounds, CGAffineTransform matrix, CGFloat xStep, CGFloat yStep,
                             CGPatternTiling, bool isColored, const CGPatternCallbacks* callbacks) {
    return guarded(nullptr, [&]() -> CGPatternRef {
        if (!callbacks) return nullptr;
        return coregraphics::make<CGPatternRef, coregraphics::Pattern>(
            info, coregraphics::Pattern::Tiling{bounds, matrix, xStep, yStep, isColored}, *callbacks);
    });
}

}  // extern "C"
