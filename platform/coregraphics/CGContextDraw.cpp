/*
 * Paints on a Quartz context with cairo: paths, rectangles, ellipses, line segments and images,
 * plus clearing, layers and flushing. The path painters meet in CGContextDrawPath, while
 * CGContextFillRects builds a path and calls the fill helper itself; colour and line style come
 * from the context's State. Drawing runs inside a function passed to Context::Draw or
 * Context::Direct, which supplies the cairo_t. The shape painters replace the current path, so a
 * path the caller had begun is lost.
 */
#include "platform/coregraphics/Context.h"
#include "platform/coregraphics/Image.h"
#include "platform/coregraphics/PaintSource.h"
#include "platform/framework/Guarded.h"

using coregraphics::Context;
using coregraphics::setPaintSource;
using framework::guarded;

namespace {

void fill(Context& context, bool evenOdd) {
    context.Draw([&](cairo_t* cairo) {
        // The source is set under the matrix in force, because cairo fixes a pattern to the user
        // space of that moment. The path's points are already in pixels, so the identity matrix
        // then keeps them from being transformed twice.
        if (!setPaintSource(context, cairo, context.State().fill)) return;
        cairo_identity_matrix(cairo);
        context.CurrentPath().AppendTo(cairo, nullptr);
        cairo_set_fill_rule(cairo, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill(cairo);
    });
}

void stroke(Context& context) {
    context.Draw([&](cairo_t* cairo) {
        if (!setPaintSource(context, cairo, context.State().stroke) || !context.AppendPathForStroke(cairo)) return;
        context.ApplyStrokeStyle(cairo);
        cairo_stroke(cairo);
    });
}

cairo_filter_t filterOf(CGInterpolationQuality quality) {
    switch (quality) {
        case kCGInterpolationNone: return CAIRO_FILTER_NEAREST;
        case kCGInterpolationLow: return CAIRO_FILTER_FAST;
        case kCGInterpolationHigh: return CAIRO_FILTER_BEST;
        // The default and medium qualities end here, as does a value outside the enum.
        default: return CAIRO_FILTER_GOOD;
    }
}

}  // namespace

extern "C" {

void CGContextDrawPath(CGContextRef c, CGPathDrawingMode mode) {
    guarded([&] {
        Context* context = Context::Of(c);
        if (!context) return;
        if (mode == kCGPathFill || mode == kCGPathFillStroke) fill(*context, false);
        if (mode == kCGPathEOFill || mode == kCGPathEOFillStroke) fill(*context, true);
        if (mode == kCGPathStroke || mode == kCGPathFillStroke || mode == kCGPathEOFillStroke) stroke(*context);
        // An unknown mode paints nothing but still empties the path.
        context->ClearPath();
    });
}

void CGContextFillPath(CGContextRef c) {
    CGContextDrawPath(c, kCGPathFill);
}

void CGContextEOFillPath(CGContextRef c) {
    CGContextDrawPath(c, kCGPathEOFill);
}

void CGContextStrokePath(CGContextRef c) {
    CGContextDrawPath(c, kCGPathStroke);
}

// The rectangle and ellipse painters use the current path and leave it empty, as the path painters do.
void CGContextFillRect(CGContextRef c, CGRect rect) {
    CGContextFillRects(c, &rect, 1);
}

void CGContextFillRects(CGContextRef c, const CGRect* rects, size_t count) {
    guarded([&] {
        Context* context = Context::Of(c);
        if (!context) return;
        context->ClearPath();
        // All rectangles go into one path, so where two of the same direction overlap the area is
        // painted once and a translucent colour does not double. A null array paints nothing.
        for (size_t i = 0; rects && i < count; ++i) context->CurrentPath().AddRect(rects[i], &context->State().toPixels);
        fill(*context, false);
        context->ClearPath();
    });
}

void CGContextStrokeRect(CGContextRef c, CGRect rect) {
    CGContextBeginPath(c);
    CGContextAddRect(c, rect);
    CGContextStrokePath(c);
}

void CGContextStrokeRectWithWidth(CGContextRef c, CGRect rect, CGFloat width) {
    guarded([&] {
        Context* context = Context::Of(c);
        if (!context) return;
        CGFloat kept = context->State().lineWidth;
        // The stroke reads its width from the state, so the value is swapped for one call and put
        // back.
        context->State().lineWidth = width;
        CGContextStrokeRect(c, rect);
        context->State().lineWidth = kept;
    });
}

void CGContextFillEllipseInRect(CGContextRef c, CGRect rect) {
    CGContextBeginPath(c);
    CGContextAddEllipseInRect(c, rect);
    CGContextFillPath(c);
}

void CGContextStrokeEllipseInRect(CGContextRef c, CGRect rect) {
    CGContextBeginPath(c);
    CGContextAddEllipseInRect(c, rect);
    CGContextStrokePath(c);
}

void CGContextStrokeLineSegments(CGContextRef c, const CGPoint* points, size_t count) {
    guarded([&] {
        CGContextBeginPath(c);
        // Testing i + 1 < count, not i < count - 1, keeps a count of 0 from wrapping round to a
        // huge number. Five points give the pairs 0-1 and 2-3, and the last is left out.
        for (size_t i = 0; points && i + 1 < count; i += 2) {
            CGContextMoveToPoint(c, points[i].x, points[i].y);
            CGContextAddLineToPoint(c, points[i + 1].x, points[i + 1].y);
        }
        CGContextStrokePath(c);
    });
}

// Transparent pixels in the rectangle, whatever the blend mode, shadow or alpha.
void CGContextClearRect(CGContextRef c, CGRect rect) {
    guarded([&] {
        Context* context = Context::Of(c);
        if (!context) return;
        context->Direct([&](cairo_t* cairo) {
            // Save and restore enclose the test too, so neither the matrix nor the clearing
            // operator reaches later drawing.
            cairo_save(cairo);
            if (context->UseUserSpace(cairo)) {
                cairo_rectangle(cairo, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
                cairo_set_operator(cairo, CAIRO_OPERATOR_CLEAR);
                cairo_fill(cairo);
            }
            cairo_restore(cairo);
        });
    });
}

// Upright: the image's first row at the top of the rectangle. An image mask paints the fill colour.
void CGContextDrawImage(CGContextRef c, CGRect rect, CGImageRef image) {
    guarded([&] {
        Context* context = Context::Of(c);
        const coregraphics::Image* picture = coregraphics::stateOf<coregraphics::Image>(image);
        // A zero side would give a scale of zero, which cairo cannot invert and which puts the
        // cairo_t in an error state.
        if (!context || !picture || rect.size.width == 0 || rect.size.height == 0) return;
        auto width = CGFloat(picture->Geometry().width), height = CGFloat(picture->Geometry().height);
        context->Draw([&](cairo_t* cairo) {
            if (!context->UseUserSpace(cairo)) return;
            cairo_save(cairo);  // the image's own clip goes with it
            // The origin moves to the rectangle's top left corner and y is turned over, as image
            // rows run downwards. A 100 by 50 image in a rectangle at (10, 20) of 200 by 100 gets
            // origin (10, 120) and scales 2 and -2, so its last corner lands on (210, 20).
            cairo_translate(cairo, rect.origin.x, rect.origin.y + rect.size.height);
            cairo_scale(cairo, rect.size.width / width, -rect.size.height / height);
            // Painting and masking cover the whole clip, so it is narrowed to the image.
            cairo_rectangle(cairo, 0, 0, width, height);
            cairo_clip(cairo);
            cairo_pattern_t* pixels = cairo_pattern_create_for_surface(picture->Surface());
            cairo_pattern_set_filter(pixels, filterOf(context->State().interpolation));
            if (picture->IsMask()) {
                // The mask's alpha decides how much of the fill colour shows. If no source can be
                // set nothing is painted, but the pattern is still destroyed and the state
                // restored.
                if (setPaintSource(*context, cairo, context->State().fill)) cairo_mask(cairo, pixels);
            } else {
                cairo_set_source(cairo, pixels);
                cairo_paint_with_alpha(cairo, context->State().alpha);
            }
            cairo_pattern_destroy(pixels);
            cairo_restore(cairo);
        });
    });
}

// The auxiliary dictionary is not read.
void CGContextBeginTransparencyLayer(CGContextRef c, CFDictionaryRef) {
    guarded([&] {
        if (Context* context = Context::Of(c)) context->BeginLayer();
    });
}

void CGContextEndTransparencyLayer(CGContextRef c) {
    guarded([&] {
        if (Context* context = Context::Of(c)) context->EndLayer();
    });
}

void CGContextFlush(CGContextRef c) {
    guarded([&] {
        if (Context* context = Context::Of(c)) context->Flush();
    });
}

}  // extern "C"
