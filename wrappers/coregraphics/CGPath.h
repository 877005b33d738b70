#pragma once
#include "wrappers/coregraphics/CoreGraphics.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreGraphics {

// An immutable Quartz path and the questions it answers. A wrapper without a path answers each with its
// empty value and binds nothing.
class CGPath : public CoreFoundation::CFType {
public:
    CGPath() = default;
    CGPath(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // A copy of the source's path, independent of the source; none for a nil source or one without a path.
    explicit CGPath(const framework::Ref<CGPath>& source);

    CGRect BoundingBox() const;  // CGRectNull without a path
    bool ContainsPoint(CGPoint point, bool eoFill) const;
    // The path is put through the transform before the test.
    bool ContainsPoint(CGPoint point, CGAffineTransform transform, bool eoFill) const;
    CGPoint CurrentPoint() const;  // (0, 0) without a path
    using CFType::Equals;
    // Two wrappers without paths are equal; one without a path equals no path.
    bool Equals(const framework::Ref<CGPath>& other) const;
    // True when the path is one rectangle, which rect receives; rect is left alone otherwise.
    bool IsRect(CGRect& rect) const;
    bool IsEmpty() const;  // False without a path

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGPath"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    CGPathRef ref() const { return static_cast<CGPathRef>(Reference()); }
    bool Contains(CGPoint point, const CGAffineTransform* transform, bool eoFill) const;
};

}  // namespace CoreGraphics
