#pragma once
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSBezierPath;

// A native affine transform of AppKit drawing.
class NSAffineTransform : public NSObject {
public:
    // The platform's transform structure: six CGFloats (doubles here), in this order.
    struct TransformMatrix {
        objc::CGFloat m11 = 0, m12 = 0, m21 = 0, m22 = 0, tX = 0, tY = 0;
        friend bool operator==(const TransformMatrix&, const TransformMatrix&) = default;
    };

    using NSObject::NSObject;
    // A new identity transform.
    NSAffineTransform();
    static framework::Ref<NSAffineTransform> Create();  // nil when the platform answers none

    // The receiver takes the other's matrix and is answered in a new wrapper; an absent transform
    // sends nothing, answers nil and leaves the matrix as it is.
    virtual framework::Ref<NSAffineTransform> InitWithTransform(const framework::Ref<NSAffineTransform>& other);
    // An absent transform changes nothing.
    virtual void Append(const framework::Ref<NSAffineTransform>& other);
    virtual void Prepend(const framework::Ref<NSAffineTransform>& other);
    // The current graphics context's transformation; nothing without a current context.
    virtual void Concat();
    virtual void Set();
    virtual void Invert();
    virtual TransformMatrix Matrix() const;
    virtual void Matrix(const TransformMatrix& matrix);
    virtual void RotateByDegrees(double angle);
    virtual void RotateByRadians(double angle);
    virtual void Scale(double factor);
    virtual void Scale(double x, double y);
    virtual void Translate(float x, float y);
    virtual NSPoint Transform(NSPoint point) const;
    virtual NSSize Transform(NSSize size) const;
    // A new wrapper of the transformed path; nil when the platform answers none.
    virtual framework::Ref<NSBezierPath> Transform(const framework::Ref<NSBezierPath>& path) const;

    framework::String ClassName() const override { return "Cocoa.NSAffineTransform"; }
};

}  // namespace Cocoa
