/*
 * Changes and reads a context's graphics state: matrix, clip, paints, line style, shadow and text
 * settings. Most setters go through change, which hands the current state to a small function that
 * stores a value for later drawing, with some values first brought into range. Clips take two
 * routes: paths and rectangles narrow the clip of the context's cairo at once, while a mask is
 * rendered into a coverage surface kept in the state. Saving, restoring and changing the matrix
 * are left to the context itself.
 */
#include <algorithm>
#include <cmath>

#include "platform/coregraphics/Color.h"
#include "platform/coregraphics/Context.h"
#include "platform/coregraphics/Image.h"
#include "platform/coregraphics/Pattern.h"
#include "platform/framework/Guarded.h"

using coregraphics::Context;
using coregraphics::GState;
using framework::guarded;

namespace {

// Applies change to the state of a context; nothing for NULL or another object.
template <typename Change>
void change(CGContextRef c, Change&& apply) {
    if (Context* context = Context::Of(c)) apply(context->State());
}

// Grey gives its level to red, green and blue; a colour of no known space leaves the paint as it was.
bool rgbaOf(CGColorRef color, coregraphics::RGBA& into) {
    // The target is written only on success, and the callers count on that: the fill and stroke
    // setters pass the live paint's colour straight in.
    const coregraphics::Color* state = coregraphics::stateOf<coregraphics::Color>(color);
    if (!state) return false;
    const auto& values = state->Components();
    // Two components are grey and alpha, so {0.5, 1} becomes {0.5, 0.5, 0.5, 1}; four are taken as
    // red, green, blue and alpha. Any other number is refused, such as the five of CMYK with
    // alpha.
    if (values.size() == 2) into = {values[0], values[0], values[0], values[1]};
    else if (values.size() == 4) into = {values[0], values[1], values[2], values[3]};
    else return false;
    return true;
}

// No pattern colour space is set, so the components are a coloured pattern's alpha or an uncoloured one's
// red, green, blue and alpha.
void setPattern(coregraphics::Paint& paint, CGPatternRef pattern, const CGFloat* components) {
    const auto* state = coregraphics::stateOf<coregraphics::Pattern>(pattern);
    // This is how many values the caller's array must hold. Without an array the count is 0 and
    // the list ends up empty; a reference that is no pattern is read as a coloured one, with a
    // single value.
    std::size_t count = !components ? 0 : !state || state->Colored() ? 1 : 4;
    paint.pattern = coregraphics::keep(pattern);
    paint.patternComponents.assign(components, components + count);
}

void clipToPath(Context& context, bool evenOdd) {
    cairo_t* cairo = context.Cairo();
    // Cairo's own path is separate from the context's current path, and whatever it still holds
    // would become part of the clip.
    cairo_new_path(cairo);
    cairo_save(cairo);
    // The current path is already in pixels, so cairo must not transform it a second time.
    cairo_identity_matrix(cairo);
    context.CurrentPath().AppendTo(cairo, nullptr);
    cairo_restore(cairo);  // cairo keeps the path in its pixels; only the matrix goes back
    // The rule belongs to the state that cairo_restore brings back, so it is set after the
    // restore. For two nested squares drawn the same way round, winding keeps the inner one and
    // even-odd leaves it as a hole.
    cairo_set_fill_rule(cairo, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // Cairo meets the new region with the clip already there, so one clip after another can only
    // narrow it. An empty path leaves nothing to draw on.
    cairo_clip(cairo);
    // Clipping uses up the current path, so the next shape starts from an empty one.
    context.ClearPath();
}

}  // namespace

extern "C" {

void CGContextSaveGState(CGContextRef c) {
    guarded([&] {
        if (Context* context = Context::Of(c)) context->Save();
    });
}

void CGContextRestoreGState(CGContextRef c) {
    guarded([&] {
        if (Context* context = Context::Of(c)) context->Restore();
    });
}

void CGContextConcatCTM(CGContextRef c, CGAffineTransform transform) {
    guarded([&] {
        if (Context* context = Context::Of(c)) context->ConcatCTM(transform);
    });
}

void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty) {
    CGContextConcatCTM(c, {1, 0, 0, 1, tx, ty});
}

void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy) {
    CGContextConcatCTM(c, {sx, 0, 0, sy, 0, 0});
}

void CGContextRotateCTM(CGContextRef c, CGFloat angle) {
    guarded([&] {
        cairo_matrix_t rotation;
        cairo_matrix_init_rotate(&rotation, angle);
        // Cairo's xx, yx, xy and yy are Quartz's a, b, c and d, in that order. A quarter turn
        // gives {0, 1, -1, 0}, which takes (1,0) to (0,1).
        CGContextConcatCTM(c, {rotation.xx, rotation.yx, rotation.xy, rotation.yy, 0, 0});
    });
}

CGAffineTransform CGContextGetCTM(CGContextRef c) {
    return guarded(CGAffineTransformIdentity, [&]() -> CGAffineTransform {
        Context* context = Context::Of(c);
        return context ? context->CTM() : CGAffineTransformIdentity;
    });
}

CGRect CGContextConvertRectToDeviceSpace(CGContextRef c, CGRect rect) {
    return guarded(rect, [&]() -> CGRect {
        Context* context = Context::Of(c);
        // This goes by CTM(), not by the state's toPixels that the path and the clip box use.
        return context ? coregraphics::boundsThrough(rect, context->CTM()) : rect;
    });
}

CGRect CGContextConvertRectToUserSpace(CGContextRef c, CGRect rect) {
    return guarded(rect, [&]() -> CGRect {
        Context* context = Context::Of(c);
        CGAffineTransform toUser;
        // With no context, or a matrix that cannot be inverted, the rectangle comes back
        // unchanged.
        if (!context || !coregraphics::invert(context->CTM(), toUser)) return rect;
        return coregraphics::boundsThrough(rect, toUser);
    });
}

void CGContextClip(CGContextRef c) {
    guarded([&] {
        if (Context* context = Context::Of(c)) clipToPath(*context, false);
    });
}

void CGContextEOClip(CGContextRef c) {
    guarded([&] {
        if (Context* context = Context::Of(c)) clipToPath(*context, true);
    });
}

void CGContextClipToRect(CGContextRef c, CGRect rect) {
    CGContextClipToRects(c, &rect, 1);
}

// The union of the rectangles; the current path is left as it was.
void CGContextClipToRects(CGContextRef c, const CGRect* rects, size_t count) {
    guarded([&] {
        Context* context = Context::Of(c);
        if (!context || !rects) return;
        cairo_t* cairo = context->Cairo();
        // Leftovers in cairo's path would otherwise join the rectangles in the clip.
        cairo_new_path(cairo);
        cairo_save(cairo);
        if (context->UseUserSpace(cairo)) {
            // A count of zero leaves cairo's path empty, and the clip below then hides everything.
            for (size_t i = 0; i < count; ++i)
                cairo_rectangle(cairo, rects[i].origin.x, rects[i].origin.y, rects[i].size.width, rects[i].size.height);
            // The restore has to come before the clip: the clip is part of the saved state and
            // would be undone with it, while the path outlives the restore.
            cairo_restore(cairo);
            cairo_clip(cairo);
            return;
        }
        cairo_restore(cairo);
    });
}

// The mask's coverage placed as the image would be drawn, met with any mask clip before it; nothing shows
// outside the rectangle.
void CGContextClipToMask(CGContextRef c, CGRect rect, CGImageRef mask) {
    guarded([&] {
        Context* context = Context::Of(c);
        const coregraphics::Image* image = coregraphics::stateOf<coregraphics::Image>(mask);
        // A zero width or height would scale the mask by zero, and cairo puts a context into a
        // lasting error over a matrix without an inverse. The clip stays as it was.
        if (!context || !image || rect.size.width == 0 || rect.size.height == 0) return;
        cairo_surface_t* target = cairo_get_target(context->Cairo());
        // The coverage is as large as the target, so its pixels match the target's one for one. A
        // new image surface starts out fully transparent, which is what hides everything outside
        // the rectangle.
        std::shared_ptr<cairo_surface_t> coverage(
            cairo_image_surface_create(CAIRO_FORMAT_A8, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)),
            cairo_surface_destroy);
        cairo_t* cairo = cairo_create(coverage.get());
        // If user space cannot be used, the coverage stays transparent and so masks out
        // everything.
        if (context->UseUserSpace(cairo)) {
            auto width = CGFloat(image->Geometry().width), height = CGFloat(image->Geometry().height);
            // Image rows run downwards while user space runs up, so the origin goes to the
            // rectangle's top edge and y is flipped. A 200 by 100 mask in the rectangle at (10,20)
            // sized 100 by 50 is scaled by 0.5 and -0.5: its (0,0) lands on (10,70) and its
            // (200,100) on (110,20).
            cairo_translate(cairo, rect.origin.x, rect.origin.y + rect.size.height);
            cairo_scale(cairo, rect.size.width / width, -rect.size.height / height);
            cairo_rectangle(cairo, 0, 0, width, height);
            // The padding set below runs on without end, so this clip is what keeps the mask
            // inside the rectangle.
            cairo_clip(cairo);
            // Padded, so that the mask's edge samples hold up to the rectangle's edge.
            cairo_set_source_surface(cairo, image->Coverage(), 0, 0);
            cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
            cairo_paint(cairo);
            cairo_reset_clip(cairo);
        }
        // The earlier mask is already in pixels, hence the identity matrix. DEST_IN multiplies the
        // new coverage by the old, so half coverage met with half leaves a quarter.
        if (const auto& before = context->State().clipMask) {
            cairo_identity_matrix(cairo);
            cairo_set_operator(cairo, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(cairo, before.get(), 0, 0);
            cairo_paint(cairo);
        }
        cairo_destroy(cairo);
        // The state gets a new surface and the old one is never painted on, so a copy of the state
        // that shares the old mask keeps it intact.
        context->State().clipMask = std::move(coverage);
    });
}

CGRect CGContextGetClipBoundingBox(CGContextRef c) {
    return guarded(CGRectNull, [&]() -> CGRect {
        Context* context = Context::Of(c);
        if (!context) return CGRectNull;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_t* cairo = context->Cairo();
        cairo_save(cairo);
        // With the identity matrix the extents come back in pixels, ready for the inverse of
        // toPixels. A mask clip does not count here, as it lives in the state and not in cairo's
        // clip.
        cairo_identity_matrix(cairo);
        cairo_clip_extents(cairo, &x1, &y1, &x2, &y2);
        cairo_restore(cairo);
        CGAffineTransform toUser;
        if (!coregraphics::invert(context->State().toPixels, toUser)) return CGRectNull;
        return coregraphics::boundsThrough({{x1, y1}, {x2 - x1, y2 - y1}}, toUser);
    });
}

void CGContextSetLineWidth(CGContextRef c, CGFloat width) {
    guarded([&] { change(c, [&](GState& state) { state.lineWidth = std::max<CGFloat>(width, 0); }); });
}

void CGContextSetLineCap(CGContextRef c, CGLineCap cap) {
    guarded([&] { change(c, [&](GState& state) { state.cap = cap; }); });
}

void CGContextSetLineJoin(CGContextRef c, CGLineJoin join) {
    guarded([&] { change(c, [&](GState& state) { state.join = join; }); });
}

void CGContextSetMiterLimit(CGContextRef c, CGFloat limit) {
    // The limit is a ratio of miter length to line width, which is at least 1 at any join.
    guarded([&] { change(c, [&](GState& state) { state.miterLimit = std::max<CGFloat>(limit, 1); }); });
}

// Lengths that are all zero or any negative draw a solid line: cairo would refuse them.
void CGContextSetLineDash(CGContextRef c, CGFloat phase, const CGFloat* lengths, size_t count) {
    guarded([&] {
        change(c, [&](GState& state) {
            std::vector<CGFloat> dash;
            if (lengths) dash.assign(lengths, lengths + count);
            // {4, 0} is kept, {0, 0} fails the second test and {3, -1} the first. NULL lengths
            // leave the list empty, which fails the second test too, so the line is solid.
            bool usable = std::none_of(dash.begin(), dash.end(), [](CGFloat l) { return l < 0 || !std::isfinite(l); }) &&
                          std::any_of(dash.begin(), dash.end(), [](CGFloat l) { return l > 0; });
            state.dash = usable ? dash : std::vector<CGFloat>{};
            state.dashPhase = phase;
        });
    });
}

void CGContextSetFlatness(CGContextRef c, CGFloat flatness) {
    guarded([&] { change(c, [&](GState& state) { state.flatness = flatness; }); });
}

void CGContextSetAlpha(CGContextRef c, CGFloat alpha) {
    guarded([&] { change(c, [&](GState& state) { state.alpha = std::clamp<CGFloat>(alpha, 0, 1); }); });
}

void CGContextSetBlendMode(CGContextRef c, CGBlendMode mode) {
    guarded([&] { change(c, [&](GState& state) { state.blend = mode; }); });
}

void CGContextSetRGBFillColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    // The whole paint is replaced, so a pattern set earlier and its components go with the old
    // colour.
    guarded([&] { change(c, [&](GState& state) { state.fill = {{red, green, blue, alpha}, nullptr, {}}; }); });
}

void CGContextSetRGBStrokeColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    guarded([&] { change(c, [&](GState& state) { state.stroke = {{red, green, blue, alpha}, nullptr, {}}; }); });
}

void CGContextSetFillColorWithColor(CGContextRef c, CGColorRef color) {
    guarded([&] {
        change(c, [&](GState& state) {
            // The pattern is dropped only once a colour has been read; a colour that cannot be
            // read leaves the pattern in force.
            if (rgbaOf(color, state.fill.color)) state.fill.pattern.reset();
        });
    });
}

void CGContextSetStrokeColorWithColor(CGContextRef c, CGColorRef color) {
    guarded([&] {
        change(c, [&](GState& state) {
            if (rgbaOf(color, state.stroke.color)) state.stroke.pattern.reset();
        });
    });
}

void CGContextSetFillPattern(CGContextRef c, CGPatternRef pattern, const CGFloat* components) {
    guarded([&] { change(c, [&](GState& state) { setPattern(state.fill, pattern, components); }); });
}

void CGContextSetStrokePattern(CGContextRef c, CGPatternRef pattern, const CGFloat* components) {
    guarded([&] { change(c, [&](GState& state) { setPattern(state.stroke, pattern, components); }); });
}

void CGContextSetPatternPhase(CGContextRef c, CGSize phase) {
    guarded([&] { change(c, [&](GState& state) { state.patternPhase = phase; }); });
}

void CGContextSetShadow(CGContextRef c, CGSize offset, CGFloat blur) {
    guarded([&] {
        // Without a colour of its own the shadow is black at one third alpha. A negative blur
        // counts as none.
        change(c, [&](GState& state) { state.shadow = {true, offset, std::max<CGFloat>(blur, 0), {0, 0, 0, 1.0 / 3.0}}; });
    });
}

// A NULL colour turns the shadow off.
void CGContextSetShadowWithColor(CGContextRef c, CGSize offset, CGFloat blur, CGColorRef color) {
    guarded([&] {
        change(c, [&](GState& state) {
            coregraphics::RGBA rgba;
            // The old shadow is cleared first, so a colour that cannot be read also turns it off,
            // unlike the fill and stroke setters, which keep what they had.
            state.shadow = coregraphics::Shadow{};
            if (rgbaOf(color, rgba)) state.shadow = {true, offset, std::max<CGFloat>(blur, 0), rgba};
        });
    });
}

void CGContextSetRenderingIntent(CGContextRef c, CGColorRenderingIntent intent) {
    guarded([&] { change(c, [&](GState& state) { state.intent = intent; }); });
}

void CGContextSetShouldAntialias(CGContextRef c, bool shouldAntialias) {
    // This flag and allowsAntialiasing are stored apart, so setting one does not overwrite the
    // other.
    guarded([&] { change(c, [&](GState& state) { state.shouldAntialias = shouldAntialias; }); });
}

void CGContextSetAllowsAntialiasing(CGContextRef c, bool allowsAntialiasing) {
    guarded([&] { change(c, [&](GState& state) { state.allowsAntialiasing = allowsAntialiasing; }); });
}

void CGContextSetShouldSmoothFonts(CGContextRef c, bool shouldSmoothFonts) {
    guarded([&] { change(c, [&](GState& state) { state.shouldSmoothFonts = shouldSmoothFonts; }); });
}

void CGContextSetInterpolationQuality(CGContextRef c, CGInterpolationQuality quality) {
    guarded([&] { change(c, [&](GState& state) { state.interpolation = quality; }); });
}

CGInterpolationQuality CGContextGetInterpolationQuality(CGContextRef c) {
    return guarded(kCGInterpolationDefault, [&]() -> CGInterpolationQuality {
        Context* context = Context::Of(c);
        return context ? context->State().interpolation : kCGInterpolationDefault;
    });
}

void CGContextSetFont(CGContextRef c, CGFontRef font) {
    // CGContextShowText draws nothing until the state has both a font and a size other than zero.
    guarded([&] { change(c, [&](GState& state) { state.font = coregraphics::keep(font); }); });
}

void CGContextSetFontSize(CGContextRef c, CGFloat size) {
    guarded([&] { change(c, [&](GState& state) { state.fontSize = size; }); });
}

void CGContextSetTextMatrix(CGContextRef c, CGAffineTransform t) {
    // The text position is the matrix's tx and ty, so setting the matrix replaces the position as
    // well.
    guarded([&] { change(c, [&](GState& state) { state.textMatrix = t; }); });
}

void CGContextSetTextPosition(CGContextRef c, CGFloat x, CGFloat y) {
    guarded([&] {
        change(c, [&](GState& state) {
            // Scale and slant stay as they are. CGContextShowText moves these same two fields on
            // after drawing: with a at 2 and b at 0, an advance of 10 adds 20 to tx.
            state.textMatrix.tx = x;
            state.textMatrix.ty = y;
        });
    });
}

}  // extern "C"
