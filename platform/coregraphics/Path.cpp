/*
 * Records a path as a list of elements and answers from it: its bounds, whether it is a rectangle
 * and, through a throwaway cairo context, whether it holds a point. The building methods keep
 * start_ and current_ in step with the list, and a line or curve after a close uses start_ to open
 * the next sub-path. AddRect applies its transform before storing points, while AppendTo and
 * Contains apply theirs on the way out and leave the stored ones alone.
 */
#include "platform/coregraphics/Path.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace coregraphics {

namespace {

bool samePoint(CGPoint a, CGPoint b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// A null matrix leaves the point as it is. With {0, 1, -1, 0, 10, 0}, (2, 3) becomes (-3 + 10, 2)
// = (7, 2).
CGPoint applyTransform(const CGAffineTransform* m, CGPoint p) {
    if (!m) return p;
    return {m->a * p.x + m->c * p.y + m->tx, m->b * p.x + m->d * p.y + m->ty};
}

// Compares just the points the type uses, and exactly, without a tolerance.
bool Path::Element::operator==(const Element& other) const {
    if (type != other.type) return false;
    for (int i = 0; i < PointCount(type); ++i)
        if (!samePoint(points[i], other.points[i])) return false;
    return true;
}

int Path::PointCount(CGPathElementType type) {
    switch (type) {
        case kCGPathElementMoveToPoint:
        case kCGPathElementAddLineToPoint: return 1;
        case kCGPathElementAddQuadCurveToPoint: return 2;
        case kCGPathElementAddCurveToPoint: return 3;
        case kCGPathElementCloseSubpath: return 0;
    }
    // Reached only by a value outside the enumeration; with no points, the loops over points pass
    // it by.
    return 0;
}

void Path::MoveTo(CGPoint point) {
    elements_.push_back({kCGPathElementMoveToPoint, {point}});
    start_ = current_ = point;
}

void Path::LineTo(CGPoint point) {
    // Without a current point there is nothing to draw from, so the line is dropped; curves do the
    // same, which keeps a move at the head of the list.
    if (elements_.empty()) return;
    if (elements_.back().type == kCGPathElementCloseSubpath) MoveTo(start_);  // a new sub-path where the last began
    elements_.push_back({kCGPathElementAddLineToPoint, {point}});
    current_ = point;
}

void Path::CurveTo(CGPoint control1, CGPoint control2, CGPoint end) {
    if (elements_.empty()) return;
    if (elements_.back().type == kCGPathElementCloseSubpath) MoveTo(start_);
    elements_.push_back({kCGPathElementAddCurveToPoint, {control1, control2, end}});
    current_ = end;
}

void Path::Close() {
    // A second close in a row adds nothing.
    if (elements_.empty() || elements_.back().type == kCGPathElementCloseSubpath) return;
    elements_.push_back({kCGPathElementCloseSubpath, {}});
    current_ = start_;
}

// A negative size is walked as given: {10, 10} with {-4, 2} runs (10, 10), (6, 10), (6, 12), (10,
// 12), and IsRect reports it as {6, 10} with {4, 2}. Under a rotating transform the corners may no
// longer pass IsRect.
void Path::AddRect(CGRect rect, const CGAffineTransform* m) {
    CGFloat x = rect.origin.x, y = rect.origin.y, right = x + rect.size.width, top = y + rect.size.height;
    MoveTo(applyTransform(m, {x, y}));
    LineTo(applyTransform(m, {right, y}));
    LineTo(applyTransform(m, {right, top}));
    LineTo(applyTransform(m, {x, top}));
    Close();
}

void Path::Clear() {
    elements_.clear();
    start_ = current_ = {0, 0};
}

// Control points count as well as ends, so the box can exceed the curve: from (0, 0) to (10, 0)
// with both controls at y = 10 it is 10 high, though the curve rises only to 7.5.
CGRect Path::BoundingBox() const {
    if (elements_.empty()) return CGRectNull;
    CGPoint low = elements_.front().points[0], high = low;
    for (const Element& element : elements_) {
        for (int i = 0; i < PointCount(element.type); ++i) {
            low = {std::min(low.x, element.points[i].x), std::min(low.y, element.points[i].y)};
            high = {std::max(high.x, element.points[i].x), std::max(high.y, element.points[i].y)};
        }
    }
    return {low, {high.x - low.x, high.y - low.y}};
}

bool Path::Contains(CGPoint point, const CGAffineTransform* m, bool evenOdd) const {
    // cairo answers in user space, whatever the surface: the smallest one serves.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_A1, 1, 1), &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(surface.get()), &cairo_destroy);
    AppendTo(cairo.get(), m);
    cairo_set_fill_rule(cairo.get(), evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // The matrix has moved the path, not the point, so the point must be given in the transformed
    // space. Cairo treats open sub-paths as closed for filling.
    return cairo_in_fill(cairo.get(), point.x, point.y);
}

bool Path::IsRect(CGRect& rect) const {
    std::size_t count = elements_.size();
    if (count > 0 && elements_.back().type == kCGPathElementCloseSubpath) --count;
    // Four points will do, closed or not, since filling joins the last to the first; a fifth must
    // return to the start. rect is written only on success.
    if (count < 4 || count > 5 || elements_[0].type != kCGPathElementMoveToPoint) return false;
    for (std::size_t i = 1; i < count; ++i)
        if (elements_[i].type != kCGPathElementAddLineToPoint) return false;
    const CGPoint p0 = elements_[0].points[0], p1 = elements_[1].points[0];
    const CGPoint p2 = elements_[2].points[0], p3 = elements_[3].points[0];
    if (count == 5 && !samePoint(elements_[4].points[0], p0)) return false;
    // Neighbouring corners must share a coordinate exactly: (0, 0), (4, 0), (4, 3), (0, 3) goes
    // across first, and (0, 0), (0, 3), (4, 3), (4, 0) up first.
    bool acrossFirst = p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x;
    bool upFirst = p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y;
    if (!acrossFirst && !upFirst) return false;
    // p0 and p2 are opposite corners whichever way the path runs, so they give the origin and a
    // size that is never negative.
    rect = {{std::min(p0.x, p2.x), std::min(p0.y, p2.y)}, {std::abs(p2.x - p0.x), std::abs(p2.y - p0.y)}};
    return true;
}

// Adds to whatever path cairo already holds; a caller who wants this one alone must start a new
// path first.
void Path::AppendTo(cairo_t* cairo, const CGAffineTransform* m) const {
    for (const Element& element : elements_) {
        CGPoint p[3];
        for (int i = 0; i < PointCount(element.type); ++i) p[i] = applyTransform(m, element.points[i]);
        switch (element.type) {
            case kCGPathElementMoveToPoint: cairo_move_to(cairo, p[0].x, p[0].y); break;
            case kCGPathElementAddLineToPoint: cairo_line_to(cairo, p[0].x, p[0].y); break;
            case kCGPathElementAddCurveToPoint: cairo_curve_to(cairo, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
            case kCGPathElementCloseSubpath: cairo_close_path(cairo); break;
            case kCGPathElementAddQuadCurveToPoint: {
                // cairo draws cubic curves only: the same curve has its controls two thirds towards the quad's.
                double x = 0, y = 0;
                // An element does not store where it starts, so the start is read back from cairo,
                // already transformed like p.
                cairo_get_current_point(cairo, &x, &y);
                // From (0, 0) with control (3, 3) and end (6, 0), the cubic's controls are (2, 2)
                // and (4, 2).
                cairo_curve_to(cairo, x + 2.0 / 3 * (p[0].x - x), y + 2.0 / 3 * (p[0].y - y),
                               p[1].x + 2.0 / 3 * (p[0].x - p[1].x), p[1].y + 2.0 / 3 * (p[0].y - p[1].y), p[1].x, p[1].y);
                break;
            }
        }
    }
}

}  // namespace coregraphics
