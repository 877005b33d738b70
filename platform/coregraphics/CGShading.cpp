/*
 * Turns a caller's colour callback into a cairo gradient and paints it along an axis or between
 * two circles. The C entry points check their arguments and wrap them in a Function or a Shading.
 * Drawing picks a number of samples from the shading's size in pixels, evaluates the function once
 * per sample and adds each result as a colour stop. A shading extended at just one end takes a
 * second pattern and a second paint, because cairo's extend mode treats both ends alike.
 */
#include <algorithm>
#include <cmath>

#include "platform/coregraphics/ColorSpace.h"
#include "platform/coregraphics/Function.h"
#include "platform/coregraphics/Shading.h"
#include "platform/framework/Guarded.h"

using coregraphics::Function;
using coregraphics::Shading;
using framework::guarded;

namespace coregraphics {

constexpr std::size_t kMostSteps = 1024;

Function::~Function() {
    // The callback is optional: a caller whose info needs no release leaves it null.
    if (callbacks_.releaseInfo) callbacks_.releaseInfo(info_);
}

// The input is taken by value so that it can be clamped in place; domain_ must hold a pair for
// each input. With a domain of 0 to 1, an input of 1.2 reaches the callback as 1.
std::vector<CGFloat> Function::Evaluate(std::vector<CGFloat> input) const {
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = std::clamp(input[i], domain_[2 * i], domain_[2 * i + 1]);
    // The callback gets a bare pointer and no length, so the buffer has a slot per range pair and
    // at least four in all. Without a range, a callback may therefore write four values at most.
    std::vector<CGFloat> output(std::max<std::size_t>(range_.size() / 2, 4), 0);
    if (callbacks_.evaluate) callbacks_.evaluate(info_, input.data(), output.data());
    for (std::size_t i = 0; i < range_.size() / 2; ++i) output[i] = std::clamp(output[i], range_[2 * i], range_[2 * i + 1]);
    return output;
}

std::size_t Shading::DeviceSteps(const Context& context) const {
    CGPoint start = context.ToPixels(geometry_.start), end = context.ToPixels(geometry_.end);
    CGAffineTransform ctm = context.CTM();
    // The square root of the determinant is the mean scale of the CTM, which turns a difference of
    // radii into pixels. Concentric circles of radius 0 and 50 at scale 2 span 0 + 50 × 2 = 100
    // pixels, so they get 100 steps.
    CGFloat scale = std::sqrt(std::fabs(ctm.a * ctm.d - ctm.b * ctm.c));
    CGFloat spanned = std::hypot(end.x - start.x, end.y - start.y) +
                      std::fabs(geometry_.endRadius - geometry_.startRadius) * scale;
    // Two is the least that works, since Gradient divides by steps - 1; the upper bound limits the
    // callback's calls for a very large shading.
    return std::clamp<std::size_t>(std::size_t(std::ceil(spanned)), 2, kMostSteps);
}

cairo_pattern_t* Shading::Gradient(std::size_t steps) const {
    const Geometry& g = geometry_;
    cairo_pattern_t* gradient =
        g.radial ? cairo_pattern_create_radial(g.start.x, g.start.y, g.startRadius, g.end.x, g.end.y, g.endRadius)
                 : cairo_pattern_create_linear(g.start.x, g.start.y, g.end.x, g.end.y);
    const auto* function = stateOf<Function>(function_.get());
    std::size_t components = stateOf<ColorSpace>(space_.get())->Components();
    for (std::size_t i = 0; i < steps; ++i) {
        // Dividing by steps - 1 puts the last stop exactly at 1. Five steps over a domain of 2 to
        // 4 give t = 0, 0.25, 0.5, 0.75, 1 and inputs 2, 2.5, 3, 3.5, 4.
        CGFloat t = CGFloat(i) / CGFloat(steps - 1);
        std::vector<CGFloat> out = function->Evaluate(
            {function->DomainStart() + t * (function->DomainEnd() - function->DomainStart())});
        CGFloat alpha = out.size() > components ? out[components] : 1;
        // A single component is a grey, repeated for red, green and blue.
        if (components == 1) cairo_pattern_add_color_stop_rgba(gradient, t, out[0], out[0], out[0], alpha);
        else cairo_pattern_add_color_stop_rgba(gradient, t, out[0], out[1], out[2], alpha);
    }
    // With one end extended the gradient is left unextended here, and Draw adds the missing side
    // through Extension.
    cairo_pattern_set_extend(gradient, g.extendStart && g.extendEnd ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    return gradient;
}

// Padded, clear from the extended end's offset on: cairo pads only the colour beyond that end.
cairo_pattern_t* Shading::Extension(cairo_pattern_t* gradient) const {
    const Geometry& g = geometry_;
    cairo_pattern_t* extension =
        g.radial ? cairo_pattern_create_radial(g.start.x, g.start.y, g.startRadius, g.end.x, g.end.y, g.endRadius)
                 : cairo_pattern_create_linear(g.start.x, g.start.y, g.end.x, g.end.y);
    int stops = 0;
    cairo_pattern_get_color_stop_count(gradient, &stops);
    double offset, red, green, blue, alpha;
    // Draw calls this only when exactly one end extends, so a false extendStart means the end
    // does, and its colour is the last stop.
    cairo_pattern_get_color_stop_rgba(gradient, g.extendStart ? 0 : stops - 1, &offset, &red, &green, &blue, &alpha);
    if (g.extendStart) cairo_pattern_add_color_stop_rgba(extension, 0, red, green, blue, alpha);
    // Cairo keeps stops of equal offset in the order they were added, and padding takes the
    // outermost one. The colour must therefore come before the clear stop at 0 and after it at 1.
    cairo_pattern_add_color_stop_rgba(extension, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(extension, 1, 0, 0, 0, 0);
    if (g.extendEnd) cairo_pattern_add_color_stop_rgba(extension, 1, red, green, blue, alpha);
    cairo_pattern_set_extend(extension, CAIRO_EXTEND_PAD);
    return extension;
}

void Shading::Draw(Context& context) const {
    cairo_pattern_t* gradient = Gradient(DeviceSteps(context));
    context.Draw([&](cairo_t* cairo) {
        if (!context.UseUserSpace(cairo)) return;
        cairo_set_source(cairo, gradient);
        cairo_paint_with_alpha(cairo, context.State().alpha);
        // This leaves only the lambda, so the gradient is still destroyed below.
        if (geometry_.extendStart == geometry_.extendEnd) return;
        cairo_pattern_t* extension = Extension(gradient);
        cairo_set_source(cairo, extension);
        cairo_paint_with_alpha(cairo, context.State().alpha);
        // Cairo holds its own reference to a source pattern, so this one can go while the pattern
        // is still set.
        cairo_pattern_destroy(extension);
    });
    cairo_pattern_destroy(gradient);
}

}  // namespace coregraphics

namespace {

CGShadingRef shading(CGColorSpaceRef space, CGFunctionRef function, const Shading::Geometry& geometry) {
    if (!coregraphics::stateOf<coregraphics::ColorSpace>(space) || !coregraphics::stateOf<Function>(function))
        return nullptr;
    return coregraphics::make<CGShadingRef, Shading>(space, function, geometry);
}

}  // namespace

extern "C" {

CGFunctionRef CGFunctionCreate(void* info, size_t domainDimension, const CGFloat* domain, size_t rangeDimension,
                               const CGFloat* range, const CGFunctionCallbacks* callbacks) {
    return guarded(nullptr, [&]() -> CGFunctionRef {
        // No Function exists on this path, so releaseInfo is not called and info stays with the
        // caller.
        if (!callbacks || domainDimension == 0 || !domain) return nullptr;
        std::vector<CGFloat> domainValues(domain, domain + 2 * domainDimension);
        std::vector<CGFloat> rangeValues = range ? std::vector<CGFloat>(range, range + 2 * rangeDimension) : std::vector<CGFloat>{};
        return coregraphics::make<CGFunctionRef, Function>(info, std::move(domainValues), std::move(rangeValues), *callbacks);
    });
}

CGShadingRef CGShadingCreateAxial(CGColorSpaceRef space, CGPoint start, CGPoint end, CGFunctionRef function,
                                  bool extendStart, bool extendEnd) {
    return guarded(nullptr, [&]() -> CGShadingRef {
        // Zero radii make the radius term in DeviceSteps vanish for an axis.
        return shading(space, function, {false, start, end, 0, 0, extendStart, extendEnd});
    });
}

CGShadingRef CGShadingCreateRadial(CGColorSpaceRef space, CGPoint start, CGFloat startRadius, CGPoint end,
                                   CGFloat endRadius, CGFunctionRef function, bool extendStart, bool extendEnd) {
    return guarded(nullptr, [&]() -> CGShadingRef {
        return shading(space, function, {true, start, end, startRadius, endRadius, extendStart, extendEnd});
    });
}

void CGContextDrawShading(CGContextRef c, CGShadingRef shading) {
    guarded([&] {
        coregraphics::Context* context = coregraphics::Context::Of(c);
        const auto* state = coregraphics::stateOf<Shading>(shading);
        if (context && state) state->Draw(*context);
    });
}

}  // extern "C"
