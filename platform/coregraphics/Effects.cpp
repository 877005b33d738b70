/*
 * Supplies the compositing that a plain cairo call does not give: the operator for a blend mode, a
 * blurred shadow and the plus-darker mix. The shadow is made from the drawing's alpha alone,
 * blurred as floats, stored as a coverage mask and filled with the shadow's colour. Both
 * surface-making functions read and write cairo's pixels directly, so they flush before access and
 * mark the surface dirty after writing. The caller owns the surfaces they return.
 */
#include "platform/coregraphics/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace coregraphics {

namespace {

// Indexed by the blend mode's value, so the order must match the enumeration. The OVER just before
// ADD holds the place of plus-darker, which is mixed by plusDarker instead.
constexpr cairo_operator_t kOperators[] = {
    CAIRO_OPERATOR_OVER,        CAIRO_OPERATOR_MULTIPLY,    CAIRO_OPERATOR_SCREEN,         CAIRO_OPERATOR_OVERLAY,
    CAIRO_OPERATOR_DARKEN,      CAIRO_OPERATOR_LIGHTEN,     CAIRO_OPERATOR_COLOR_DODGE,    CAIRO_OPERATOR_COLOR_BURN,
    CAIRO_OPERATOR_SOFT_LIGHT,  CAIRO_OPERATOR_HARD_LIGHT,  CAIRO_OPERATOR_DIFFERENCE,     CAIRO_OPERATOR_EXCLUSION,
    CAIRO_OPERATOR_HSL_HUE,     CAIRO_OPERATOR_HSL_SATURATION, CAIRO_OPERATOR_HSL_COLOR,   CAIRO_OPERATOR_HSL_LUMINOSITY,
    CAIRO_OPERATOR_CLEAR,       CAIRO_OPERATOR_SOURCE,      CAIRO_OPERATOR_IN,             CAIRO_OPERATOR_OUT,
    CAIRO_OPERATOR_ATOP,        CAIRO_OPERATOR_DEST_OVER,   CAIRO_OPERATOR_DEST_IN,        CAIRO_OPERATOR_DEST_OUT,
    CAIRO_OPERATOR_DEST_ATOP,   CAIRO_OPERATOR_XOR,         CAIRO_OPERATOR_OVER,           CAIRO_OPERATOR_ADD};

// One pass of a running box average of width 2 × radius + 1 along a line of samples.
void boxPass(const std::vector<float>& from, std::vector<float>& to, int width, int height, int radius, bool across) {
    const int length = across ? width : height, lines = across ? height : width;
    const float scale = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) { return across ? line * width + i : i * width + line; };
        float sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? from[at(i)] : 0;
        for (int i = 0; i < length; ++i) {
            to[at(i)] = sum * scale;
            int leaving = i - radius, entering = i + radius + 1;
            if (leaving >= 0) sum -= from[at(leaving)];
            if (entering < length) sum += from[at(entering)];
        }
    }
}

// Three box passes each way come close to a Gaussian whose deviation is half the blur.
void blur(std::vector<float>& alpha, int width, int height, CGFloat amount) {
    // A blur of 8 gives radius 4; each pass then has a variance of 4 × 5 / 3, three make 20, and
    // the deviation is about 4.5. A blur below 1 rounds to radius 0 and leaves the edges sharp.
    int radius = static_cast<int>(std::lround(amount / 2));
    if (radius <= 0) return;
    std::vector<float> scratch(alpha.size());
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(alpha, scratch, width, height, radius, true);
        boxPass(scratch, alpha, width, height, radius, false);
    }
}

uint32_t* row(cairo_surface_t* surface, int y) {
    // The stride counts bytes and may exceed the width's worth of pixels, so it is added before
    // the cast to 32-bit pixels.
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
}

}  // namespace

cairo_operator_t operatorOf(CGBlendMode mode) {
    // A negative mode becomes a huge index here and so also falls back to OVER.
    auto index = static_cast<std::size_t>(mode);
    return index < std::size(kOperators) ? kOperators[index] : CAIRO_OPERATOR_OVER;
}

cairo_surface_t* shadowOf(cairo_surface_t* drawn, const Shadow& shadow) {
    cairo_surface_flush(drawn);
    const int width = cairo_image_surface_get_width(drawn), height = cairo_image_surface_get_height(drawn);
    std::vector<float> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) alpha[y * width + x] = float(row(drawn, y)[x] >> 24) / 255.0f;
    blur(alpha, width, height, shadow.blur);
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_surface_flush(coverage);
    for (int y = 0; y < height; ++y) {
        uint8_t* to = cairo_image_surface_get_data(coverage) + y * cairo_image_surface_get_stride(coverage);
        // The running sums can drift slightly outside 0 to 1 through rounding, and without the
        // clamp such a value could wrap around in the byte.
        for (int x = 0; x < width; ++x) to[x] = static_cast<uint8_t>(std::lround(std::clamp(alpha[y * width + x], 0.0f, 1.0f) * 255));
    }
    cairo_surface_mark_dirty(coverage);
    cairo_surface_t* result = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(result);
    cairo_set_source_rgba(cairo, shadow.color.red, shadow.color.green, shadow.color.blue, shadow.color.alpha);
    // Quartz offsets point up while pixel rows run down, so the height is negated: an offset of
    // (5, -3) moves the shadow 5 pixels right and 3 down.
    cairo_mask_surface(cairo, coverage, shadow.offset.width, -shadow.offset.height);
    cairo_destroy(cairo);
    cairo_surface_destroy(coverage);
    return result;
}

// Expects a source at least as large as the target, since the target's size drives both loops, and
// 32-bit premultiplied pixels.
cairo_surface_t* plusDarker(cairo_surface_t* target, cairo_surface_t* source) {
    cairo_surface_flush(target);
    cairo_surface_flush(source);
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    const bool opaque = cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32;
    cairo_surface_t* result = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(result);
    for (int y = 0; y < height; ++y) {
        const uint32_t* d = row(target, y);
        const uint32_t* s = row(source, y);
        uint32_t* r = row(result, y);
        for (int x = 0; x < width; ++x) {
            // Without an alpha channel the top byte has no defined value, so the target counts as
            // fully opaque.
            const int da = opaque ? 255 : int(d[x] >> 24), sa = int(s[x] >> 24);
            // The union of both coverages, with 127 added to round the division. A clear source
            // gives ra = da and leaves the target's colour as it was.
            const int ra = sa + da - (sa * da + 127) / 255;
            uint32_t pixel = uint32_t(ra) << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                int dc = int((d[x] >> shift) & 255), sc = int((s[x] >> shift) & 255);
                // Adds up how far each colour falls short of its own alpha and takes that from the
                // joint alpha. For opaque pixels of 200 and 100 that is 255 - (55 + 155) = 45. The
                // bounds keep the colour premultiplied, never above ra.
                pixel |= uint32_t(std::clamp(ra - ((da - dc) + (sa - sc)), 0, ra)) << shift;
            }
            r[x] = pixel;
        }
    }
    cairo_surface_mark_dirty(result);
    return result;
}

}  // namespace coregraphics
