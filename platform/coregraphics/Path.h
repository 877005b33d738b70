#pragma once
#include <cairo.h>

#include <vector>

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/coregraphics/QuartzObject.h"

namespace coregraphics {

// A path: sub-paths of lines and curves in the order they were added, as contexts draw them and callers
// walk them. Points are stored as given, after the transform of the call that added them.
class Path : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGPath";

    struct Element {
        CGPathElementType type;
        CGPoint points[3];  // as many as the type uses: one, or three for a curve
        bool operator==(const Element& other) const;
    };

    void MoveTo(CGPoint point);
    // A line or curve needs a current point: without one it is not added.
    void LineTo(CGPoint point);
    void CurveTo(CGPoint control1, CGPoint control2, CGPoint end);
    void Close();
    // Counter-clockwise from the origin's corner, as one closed sub-path, each corner put through m.
    void AddRect(CGRect rect, const CGAffineTransform* m);
    // Empty again, keeping the room the elements took.
    void Clear();

    const std::vector<Element>& Elements() const { return elements_; }
    bool IsEmpty() const { return elements_.empty(); }
    // The end of the last element; the start of its sub-path after a close; (0, 0) for an empty path.
    CGPoint CurrentPoint() const { return current_; }
    // The smallest rectangle holding every point, control points included; CGRectNull for an empty path.
    CGRect BoundingBox() const;
    // Whether the area the path encloses by the fill rule holds the point, the path first put through m.
    bool Contains(CGPoint point, const CGAffineTransform* m, bool evenOdd) const;
    // The rectangle when the path is one axis-aligned rectangle (four corners, closed or not).
    bool IsRect(CGRect& rect) const;
    bool operator==(const Path& other) const { return elements_ == other.elements_; }

    // Adds the path to cairo's current path, each point put through m (none for nullptr).
    void AppendTo(cairo_t* cairo, const CGAffineTransform* m) const;

    static int PointCount(CGPathElementType type);

private:
    std::vector<Element> elements_;
    CGPoint start_{0, 0};
    CGPoint current_{0, 0};
};

// The point put through the transform; the point itself for nullptr.
CGPoint applyTransform(const CGAffineTransform* m, CGPoint point);

}  // namespace coregraphics
