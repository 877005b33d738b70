/*
 * Builds and queries a context's current path for the Core Graphics path calls. Points come in as
 * user space and go into the path as pixels, so the matrix in force when a point is added is the
 * one that places it. Queries that hand back a point or a box take the stored pixels through the
 * inverse. Where the geometry is cairo's, as with arcs, stroke outlines and stroke hits, a
 * throwaway one-pixel surface carries a cairo context that works on the path and paints nothing.
 */
#include <algorithm>
#include <cmath>

#include "platform/coregraphics/Context.h"
#include "platform/coregraphics/StrokeOutline.h"
#include "platform/framework/Guarded.h"

using coregraphics::Context;
using framework::guarded;

namespace {

CGPoint toPixels(Context& context, CGFloat x, CGFloat y) { return context.ToPixels({x, y}); }

bool hasCurrentPoint(Context& context) { return !context.CurrentPath().IsEmpty(); }

// Cairo's own division of an arc into curves, so an arc matches one cairo draws; the arc joins the path by a
// line from the current point.
void addArc(Context& context, CGFloat x, CGFloat y, CGFloat radius, CGFloat start, CGFloat end, bool decreasing) {
    // Cairo needs a target before it will hold a path; nothing is painted on this one.
    cairo_surface_t* none = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cairo = cairo_create(none);
    // Cairo moves the end angle by whole turns until it lies on the asked side of the start. From
    // 0 to π/2 is a quarter turn when increasing, but decreasing it runs to -3π/2, three quarters
    // of a turn.
    if (decreasing)
        cairo_arc_negative(cairo, x, y, radius, start, end);
    else
        cairo_arc(cairo, x, y, radius, start, end);
    // The throwaway context keeps its identity matrix, so the copied points are still in the
    // caller's user space and have yet to go through toPixels.
    cairo_path_t* arc = cairo_copy_path(cairo);
    coregraphics::Path& path = context.CurrentPath();
    // A header's length counts the header itself and its points: 2 for a move or a line, 4 for a
    // curve. So p[1] is the first point, and adding the length lands on the next header.
    for (int i = 0; i < arc->num_data; i += arc->data[i].header.length) {
        const cairo_path_data_t* p = &arc->data[i];
        if (p->header.type == CAIRO_PATH_MOVE_TO) {
            CGPoint first = toPixels(context, p[1].point.x, p[1].point.y);
            // The throwaway context had no current point, so cairo opens the arc with a move to
            // its first point. Kept as a move, it would cut the arc off from the subpath being
            // built.
            if (hasCurrentPoint(context)) path.LineTo(first); else path.MoveTo(first);
        } else if (p->header.type == CAIRO_PATH_LINE_TO) {
            path.LineTo(toPixels(context, p[1].point.x, p[1].point.y));
        } else if (p->header.type == CAIRO_PATH_CURVE_TO) {
            path.CurveTo(toPixels(context, p[1].point.x, p[1].point.y), toPixels(context, p[2].point.x, p[2].point.y),
                         toPixels(context, p[3].point.x, p[3].point.y));
        }
    }
    cairo_path_destroy(arc);
    cairo_destroy(cairo);
    cairo_surface_destroy(none);
}

// Serves as the CGPathApply callback, with the context as info, and is called directly for a
// single quadratic curve. The element's points are in user space.
void addPathElement(void* info, const CGPathElement* element) {
    auto& context = *static_cast<Context*>(info);
    coregraphics::Path& path = context.CurrentPath();
    // Points are read on demand, as an element carries no more than its type needs: one for a move
    // or line, two for a quadratic, three for a cubic, none for a close.
    auto at = [&](int i) { return toPixels(context, element->points[i].x, element->points[i].y); };
    switch (element->type) {
        case kCGPathElementMoveToPoint: path.MoveTo(at(0)); break;
        case kCGPathElementAddLineToPoint: path.LineTo(at(0)); break;
        case kCGPathElementAddQuadCurveToPoint: {
            // The current point is already in pixels, so the control and end points are converted
            // before they are mixed with it.
            CGPoint from = path.CurrentPoint(), control = at(0), to = at(1);
            // A quadratic is raised to the cubic that traces the same curve: each cubic control
            // lies two thirds of the way from an end to the quadratic's control. From (0,0) by
            // (3,3) to (6,0) the controls are (2,2) and (4,2).
            path.CurveTo({from.x + 2.0 / 3.0 * (control.x - from.x), from.y + 2.0 / 3.0 * (control.y - from.y)},
                         {to.x + 2.0 / 3.0 * (control.x - to.x), to.y + 2.0 / 3.0 * (control.y - to.y)}, to);
            break;
        }
        case kCGPathElementAddCurveToPoint: path.CurveTo(at(0), at(1), at(2)); break;
        case kCGPathElementCloseSubpath: path.Close(); break;
    }
}

}  // namespace

extern "C" {

void CGContextBeginPath(CGContextRef c) {
    guarded([&] {
        if (Context* context = Context::Of(c)) context->ClearPath();
    });
}

void CGContextMoveToPoint(CGContextRef c, CGFloat x, CGFloat y) {
    guarded([&] {
        if (Context* context = Context::Of(c)) context->CurrentPath().MoveTo(toPixels(*context, x, y));
    });
}

void CGContextAddLineToPoint(CGContextRef c, CGFloat x, CGFloat y) {
    guarded([&] {
        if (Context* context = Context::Of(c)) context->CurrentPath().LineTo(toPixels(*context, x, y));
    });
}

void CGContextAddCurveToPoint(CGContextRef c, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y) {
    guarded([&] {
        Context* context = Context::Of(c);
        if (!context) return;
        context->CurrentPath().CurveTo(toPixels(*context, cp1x, cp1y), toPixels(*context, cp2x, cp2y), toPixels(*context, x, y));
    });
}

void CGContextAddQuadCurveToPoint(CGContextRef c, CGFloat cpx, CGFloat cpy, CGFloat x, CGFloat y) {
    guarded([&] {
        Context* context = Context::Of(c);
        // The cubic's first control is worked out from the current point, so without one nothing
        // is added.
        if (!context || !hasCurrentPoint(*context)) return;
        const CGPoint points[2] = {{cpx, cpy}, {x, y}};
        // The cast is there because the element's field is not const; addPathElement just reads
        // the points.
        CGPathElement element{kCGPathElementAddQuadCurveToPoint, const_cast<CGPoint*>(points)};
        addPathElement(context, &element);
    });
}

// Angles grow counter-clockwise in Quartz's y-up space, as they grow in cairo's: clockwise is decreasing.
void CGContextAddArc(CGContextRef c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, int clockwise) {
    guarded([&] {
        if (Context* context = Context::Of(c)) addArc(*context, x, y, radius, startAngle, endAngle, clockwise != 0);
    });
}

// The arc of the radius tangent to the line from the current point to (x1, y1) and to the line on to (x2, y2).
void CGContextAddArcToPoint(CGContextRef c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius) {
    guarded([&] {
        Context* context = Context::Of(c);
        if (!context || !hasCurrentPoint(*context)) return;
        // The corner is worked out in user space, where the arc is a true circle; a matrix that
        // scales unevenly turns it into an ellipse afterwards, in addArc.
        CGPoint from = context->ToUser(context->CurrentPath().CurrentPoint());
        CGFloat ax = from.x - x1, ay = from.y - y1, bx = x2 - x1, by = y2 - y1;
        CGFloat la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        CGFloat cross = ax * by - ay * bx;
        // There is no corner to round here, and going on would divide by zero: a zero length in
        // the normalising, a line going straight on in ml, a line doubling back in the sine and
        // tangent of half. The path gets a plain line to (x1, y1) instead.
        if (radius <= 0 || la == 0 || lb == 0 || cross == 0) {
            context->CurrentPath().LineTo(toPixels(*context, x1, y1));
            return;
        }
        ax /= la, ay /= la, bx /= lb, by /= lb;
        // The dot product of the two unit vectors is the cosine of the corner's angle. Rounding
        // can carry it just past 1, where acos gives NaN, hence the clamp.
        CGFloat half = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0)) / 2;
        // Corner, centre and tangent point form a right triangle with the radius opposite half the
        // angle: along runs from the corner to a tangent point, out from the corner to the centre.
        CGFloat along = radius / std::tan(half), out = radius / std::sin(half);
        // The sum of two unit vectors points along the bisector, on which the centre lies. From
        // (0,0) by the corner (10,0) to (10,10) with radius 5, along is 5 and out about 7.07, so
        // the centre is (5,5) and the tangent points are (5,0) and (10,5).
        CGFloat mx = ax + bx, my = ay + by, ml = std::hypot(mx, my);
        CGFloat cx = x1 + mx / ml * out, cy = y1 + my / ml * out;
        CGFloat t1x = x1 + ax * along, t1y = y1 + ay * along, t2x = x1 + bx * along, t2y = y1 + by * along;
        CGFloat start = std::atan2(t1y - cy, t1x - cx), end = std::atan2(t2y - cy, t2x - cx);
        // The sign of the cross product of the two radii picks the short way round, as a tangent
        // arc is less than half a circle. In the example it is 25, so the angle increases from
        // -π/2 to 0.
        bool decreasing = (t1x - cx) * (t2y - cy) - (t1y - cy) * (t2x - cx) < 0;
        addArc(*context, cx, cy, radius, start, end, decreasing);
    });
}

void CGContextAddRect(CGContextRef c, CGRect rect) {
    CGContextAddRects(c, &rect, 1);
}

void CGContextAddRects(CGContextRef c, const CGRect* rects, size_t count) {
    guarded([&] {
        Context* context = Context::Of(c);
        // A NULL context or list ends the loop before its first step, so no rectangle is read.
        for (size_t i = 0; context && rects && i < count; ++i) context->CurrentPath().AddRect(rects[i], &context->State().toPixels);
    });
}

void CGContextAddLines(CGContextRef c, const CGPoint* points, size_t count) {
    guarded([&] {
        if (!points || count == 0) return;
        // The first point starts a new subpath, so the lines do not join on to what the path held
        // before.
        CGContextMoveToPoint(c, points[0].x, points[0].y);
        for (size_t i = 1; i < count; ++i) CGContextAddLineToPoint(c, points[i].x, points[i].y);
    });
}

void CGContextAddEllipseInRect(CGContextRef c, CGRect rect) {
    guarded([&] {
        if (Context* context = Context::Of(c)) CGPathAddEllipseInRect(context->PathRef(), &context->State().toPixels, rect);
    });
}

void CGContextAddPath(CGContextRef c, CGPathRef path) {
    guarded([&] {
        if (Context* context = Context::Of(c); context && path) CGPathApply(path, context, &addPathElement);
    });
}

void CGContextClosePath(CGContextRef c) {
    guarded([&] {
        if (Context* context = Context::Of(c)) context->CurrentPath().Close();
    });
}

// The path becomes the outline of what stroking it would cover, with the state's width, joins and caps.
void CGContextReplacePathWithStrokedPath(CGContextRef c) {
    guarded([&] {
        Context* context = Context::Of(c);
        if (!context) return;
        cairo_surface_t* none = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cairo = cairo_create(none);
        // Cairo must have the path before it is cleared, because the outline is written back into
        // the same path. When there is nothing to stroke, the path ends up empty.
        bool drawn = context->AppendPathForStroke(cairo);
        context->ClearPath();
        if (drawn) coregraphics::outlineStroke(cairo, context->State(), context->CurrentPath());
        cairo_destroy(cairo);
        cairo_surface_destroy(none);
    });
}

bool CGContextIsPathEmpty(CGContextRef c) {
    return guarded(false, [&]() -> bool {
        Context* context = Context::Of(c);
        return !context || context->CurrentPath().IsEmpty();
    });
}

CGPoint CGContextGetPathCurrentPoint(CGContextRef c) {
    return guarded(CGPoint{0, 0}, [&]() -> CGPoint {
        Context* context = Context::Of(c);
        // An empty path answers with the origin, which is also a possible current point;
        // CGContextIsPathEmpty tells the two apart.
        if (!context || context->CurrentPath().IsEmpty()) return {0, 0};
        return context->ToUser(context->CurrentPath().CurrentPoint());
    });
}

CGRect CGContextGetPathBoundingBox(CGContextRef c) {
    return guarded(CGRectNull, [&]() -> CGRect {
        Context* context = Context::Of(c);
        if (!context || context->CurrentPath().IsEmpty()) return CGRectNull;
        CGAffineTransform toUser;
        // A matrix without an inverse, such as one scaled to zero, has no way back to user space.
        if (!coregraphics::invert(context->State().toPixels, toUser)) return CGRectNull;
        return coregraphics::boundsThrough(context->CurrentPath().BoundingBox(), toUser);
    });
}

bool CGContextPathContainsPoint(CGContextRef c, CGPoint point, CGPathDrawingMode mode) {
    return guarded(false, [&]() -> bool {
        Context* context = Context::Of(c);
        if (!context) return false;
        // The filled area is tested in pixels, as the path is stored; the stroke test further down
        // takes the point in user space.
        CGPoint pixel = toPixels(*context, point.x, point.y);
        bool evenOdd = mode == kCGPathEOFill || mode == kCGPathEOFillStroke;
        // For the modes that fill and stroke, a hit in the fill is enough; a miss still goes on to
        // the stroke.
        if (mode != kCGPathStroke && context->CurrentPath().Contains(pixel, nullptr, evenOdd)) return true;
        if (mode == kCGPathFill || mode == kCGPathEOFill) return false;
        cairo_surface_t* none = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cairo = cairo_create(none);
        context->ApplyStrokeStyle(cairo);
        // cairo_in_stroke applies the cairo context's matrix to the point itself, so it gets the
        // caller's point and not the pixel.
        bool inside = context->AppendPathForStroke(cairo) && cairo_in_stroke(cairo, point.x, point.y);
        cairo_destroy(cairo);
        cairo_surface_destroy(none);
        return inside;
    });
}

}  // extern "C"
