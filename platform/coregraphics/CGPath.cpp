/*
 * Builds and queries vector paths through C calls on a Path state object. The move, line and
 * ellipse calls transform their points before handing them over, so the path holds the transformed
 * coordinates and not the matrix. With a null reference the building calls do nothing, and the
 * queries return a fallback that is not always distinct from a real answer.
 */
#include "platform/coregraphics/Path.h"
#include "platform/framework/Guarded.h"

using coregraphics::applyTransform;
using coregraphics::Path;
using framework::guarded;

namespace {

Path* mutablePath(CGMutablePathRef path) { return coregraphics::stateOf<Path>(path); }

// A quarter of an ellipse as a cubic curve: its controls lie this far along the tangents.
constexpr CGFloat kQuarterArc = 0.5522847498307936;

}  // namespace

extern "C" {

CGMutablePathRef CGPathCreateMutable(void) {
    return guarded(nullptr, [&] { return coregraphics::make<CGMutablePathRef, Path>(); });
}

CGPathRef CGPathCreateCopy(CGPathRef path) {
    return guarded(nullptr, [&]() -> CGPathRef {
        const Path* state = coregraphics::stateOf<Path>(path);
        // Copy-constructs a new Path instead of retaining the same one, because the source may be
        // a mutable path that is still being built.
        return state ? coregraphics::make<CGPathRef, Path>(*state) : nullptr;
    });
}

void CGPathMoveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y) {
    guarded([&] {
        if (Path* state = mutablePath(path)) state->MoveTo(applyTransform(m, {x, y}));
    });
}

void CGPathAddLineToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y) {
    guarded([&] {
        if (Path* state = mutablePath(path)) state->LineTo(applyTransform(m, {x, y}));
    });
}

void CGPathAddRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect) {
    guarded([&] {
        // The rectangle and matrix are passed on separately: once turned or skewed, it could no
        // longer be described by a CGRect.
        if (Path* state = mutablePath(path)) state->AddRect(rect, m);
    });
}

// Four quarter arcs counter-clockwise from the middle of the right side, as one closed sub-path.
void CGPathAddEllipseInRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect) {
    guarded([&] {
        Path* state = mutablePath(path);
        if (!state) return;
        CGFloat rx = rect.size.width / 2, ry = rect.size.height / 2;
        // For a rectangle at the origin of 100 by 50, the centre is (50, 25), the radii are 50 and
        // 25, and kx and ky are about 27.6 and 13.8. The first curve then runs from (100, 25) to
        // (50, 50) with controls (100, 38.8) and (77.6, 50).
        CGFloat cx = rect.origin.x + rx, cy = rect.origin.y + ry, kx = rx * kQuarterArc, ky = ry * kQuarterArc;
        // Transforming the control points is enough, as an affine map of a cubic's points gives
        // the mapped curve.
        auto at = [m](CGFloat x, CGFloat y) { return applyTransform(m, {x, y}); };
        state->MoveTo(at(cx + rx, cy));
        state->CurveTo(at(cx + rx, cy + ky), at(cx + kx, cy + ry), at(cx, cy + ry));
        state->CurveTo(at(cx - kx, cy + ry), at(cx - rx, cy + ky), at(cx - rx, cy));
        state->CurveTo(at(cx - rx, cy - ky), at(cx - kx, cy - ry), at(cx, cy - ry));
        state->CurveTo(at(cx + kx, cy - ry), at(cx + rx, cy - ky), at(cx + rx, cy));
        state->Close();
    });
}

void CGPathCloseSubpath(CGMutablePathRef path) {
    guarded([&] {
        if (Path* state = mutablePath(path)) state->Close();
    });
}

void CGPathApply(CGPathRef path, void* info, CGPathApplierFunction function) {
    guarded([&] {
        const Path* state = coregraphics::stateOf<Path>(path);
        if (!state || !function) return;
        for (Path::Element element : state->Elements()) {  // a copy: the applier is handed writable points
            // The points belong to the loop's copy, so the applier must not keep the pointer after
            // it returns.
            CGPathElement handed{element.type, element.points};
            function(info, &handed);
        }
    });
}

CGRect CGPathGetBoundingBox(CGPathRef path) {
    return guarded(CGRectNull, [&]() -> CGRect {
        const Path* state = coregraphics::stateOf<Path>(path);
        return state ? state->BoundingBox() : CGRectNull;
    });
}

CGPoint CGPathGetCurrentPoint(CGPathRef path) {
    return guarded(CGPoint{0, 0}, [&]() -> CGPoint {
        const Path* state = coregraphics::stateOf<Path>(path);
        // An invalid path gives the same (0, 0) as one whose current point is the origin.
        return state ? state->CurrentPoint() : CGPoint{0, 0};
    });
}

bool CGPathContainsPoint(CGPathRef path, const CGAffineTransform* m, CGPoint point, bool eoFill) {
    return guarded(false, [&]() -> bool {
        const Path* state = coregraphics::stateOf<Path>(path);
        return state && state->Contains(point, m, eoFill);
    });
}

// A NULL path holds no elements.
bool CGPathIsEmpty(CGPathRef path) {
    return guarded(false, [&]() -> bool {
        const Path* state = coregraphics::stateOf<Path>(path);
        return !state || state->IsEmpty();
    });
}

bool CGPathIsRect(CGPathRef path, CGRect* rect) {
    return guarded(false, [&]() -> bool {
        const Path* state = coregraphics::stateOf<Path>(path);
        CGRect found;
        if (!state || !state->IsRect(found)) return false;
        // Written only on success, so the caller's rectangle is untouched when the answer is
        // false.
        if (rect) *rect = found;
        return true;
    });
}

bool CGPathEqualToPath(CGPathRef path1, CGPathRef path2) {
    return guarded(false, [&]() -> bool {
        const Path* a = coregraphics::stateOf<Path>(path1);
        const Path* b = coregraphics::stateOf<Path>(path2);
        // Two null paths do not count as equal.
        return a && b && *a == *b;
    });
}

}  // extern "C"
