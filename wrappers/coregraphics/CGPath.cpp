/*
 * Copies a Quartz path and asks Quartz about its bounds, its shape, its equality with another and
 * the points inside it. Both ContainsPoint overloads end in Contains, where a null transform means
 * the path is tested as it stands.
 */
#include "wrappers/coregraphics/CGPath.h"

#include "wrappers/coregraphics/QuartzFunction.h"

namespace CoreGraphics {

CGPath::CGPath(const framework::Ref<CGPath>& source) {
    if (!source) return;
    Constructor(QuartzFunction<decltype(::CGPathCreateCopy)>("CGPathCreateCopy")(source->ref()), true);
}

CGRect CGPath::BoundingBox() const {
    if (IsNULL()) return CGRectNull();
    // Control points of curves count too, so the box can be larger than the drawn outline.
    return QuartzFunction<decltype(::CGPathGetBoundingBox)>("CGPathGetBoundingBox")(ref());
}

bool CGPath::ContainsPoint(CGPoint point, bool eoFill) const { return Contains(point, nullptr, eoFill); }

bool CGPath::ContainsPoint(CGPoint point, CGAffineTransform transform, bool eoFill) const {
    return Contains(point, &transform, eoFill);
}

bool CGPath::Contains(CGPoint point, const CGAffineTransform* transform, bool eoFill) const {
    if (IsNULL()) return false;
    // The fill rule matters where loops overlap: a point inside two nested loops of the same
    // direction is inside by the winding rule, but outside when eoFill is true.
    return QuartzFunction<decltype(::CGPathContainsPoint)>("CGPathContainsPoint")(ref(), transform, point, eoFill);
}

CGPoint CGPath::CurrentPoint() const {
    if (IsNULL()) return CGPointMake(0, 0);
    return QuartzFunction<decltype(::CGPathGetCurrentPoint)>("CGPathGetCurrentPoint")(ref());
}

bool CGPath::Equals(const framework::Ref<CGPath>& other) const {
    bool otherHasNone = !other || other->IsNULL();
    if (IsNULL()) return otherHasNone;
    if (otherHasNone) return false;
    return QuartzFunction<decltype(::CGPathEqualToPath)>("CGPathEqualToPath")(ref(), other->ref());
}

bool CGPath::IsRect(CGRect& rect) const {
    if (IsNULL()) return false;
    return QuartzFunction<decltype(::CGPathIsRect)>("CGPathIsRect")(ref(), &rect);
}

bool CGPath::IsEmpty() const {
    if (IsNULL()) return false;
    return QuartzFunction<decltype(::CGPathIsEmpty)>("CGPathIsEmpty")(ref());
}

CFTypeID CGPath::ClassID() {
    static const CFTypeID id = ::CGPathGetTypeID();
    return id;
}

}  // namespace CoreGraphics
