/*
 * Wraps AppKit's affine transform by sending Objective-C messages to the native object held by the
 * NSObject base. Creation starts from one class-side creator, and each change is made in place on
 * that native object, so later reads and transformed points see it. Transform arguments are
 * screened for absence before anything is sent, and the two calls that touch drawing state first
 * require a current graphics context. Results that are objects come back in wrappers holding their
 * own reference.
 */
#include "wrappers/cocoa/graphics/NSAffineTransform.h"

#include "platform/objc/Send.h"
#include "wrappers/cocoa/graphics/NSBezierPath.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/core/CocoaClasses.h"

namespace Cocoa {

using framework::Ref;
using objc::CGFloat;
using objc::Id;

namespace {
Id newTransform() { return objc::send<Id>(NSClassFromString("NSAffineTransform"), "transform"); }

// The platform crashes on a nil transform argument: an absent one is never sent.
Id present(const Ref<NSAffineTransform>& transform) {
    // Absence has two forms, an empty Ref and a wrapper that compares equal to nil; both come out
    // as a null Id, so callers need a single test.
    return transform && transform->Operator_Compare(nullptr) != 0 ? transform->id() : nullptr;
}
}  // namespace

// The class creator answers an autoreleased transform: the wrapper adds its own reference.
NSAffineTransform::NSAffineTransform() { NSObject::Constructor(newTransform(), false); }

Ref<NSAffineTransform> NSAffineTransform::Create() { return WrapUnowned<NSAffineTransform>(newTransform()); }

Ref<NSAffineTransform> NSAffineTransform::InitWithTransform(const Ref<NSAffineTransform>& other) {
    Id self = Operator_Convert();
    Id source = present(other);
    // Returning before the send keeps the receiver's matrix as it was.
    if (!source) return nullptr;
    return WrapUnowned<NSAffineTransform>(objc::send<Id>(self, "initWithTransform:", source));
}

void NSAffineTransform::Append(const Ref<NSAffineTransform>& other) {
    Id self = Operator_Convert();
    if (Id source = present(other)) objc::send(self, "appendTransform:", source);
}

void NSAffineTransform::Prepend(const Ref<NSAffineTransform>& other) {
    Id self = Operator_Convert();
    if (Id source = present(other)) objc::send(self, "prependTransform:", source);
}

void NSAffineTransform::Concat() {
    Id self = Operator_Convert();
    // Concat combines this transform with the context's current one, while Set below replaces it;
    // both act on the current context, hence the check.
    if (NSGraphicsContext::HasCurrentContext()) objc::send(self, "concat");
}

void NSAffineTransform::Set() {
    Id self = Operator_Convert();
    if (NSGraphicsContext::HasCurrentContext()) objc::send(self, "set");
}

void NSAffineTransform::Invert() { objc::send(Operator_Convert(), "invert"); }

NSAffineTransform::TransformMatrix NSAffineTransform::Matrix() const {
    return objc::send<TransformMatrix>(Operator_Convert(), "transformStruct");
}

void NSAffineTransform::Matrix(const TransformMatrix& matrix) {
    objc::send(Operator_Convert(), "setTransformStruct:", matrix);
}

void NSAffineTransform::RotateByDegrees(double angle) {
    objc::send(Operator_Convert(), "rotateByDegrees:", CGFloat{angle});
}

void NSAffineTransform::RotateByRadians(double angle) {
    objc::send(Operator_Convert(), "rotateByRadians:", CGFloat{angle});
}

void NSAffineTransform::Scale(double factor) { objc::send(Operator_Convert(), "scaleBy:", CGFloat{factor}); }

void NSAffineTransform::Scale(double x, double y) {
    objc::send(Operator_Convert(), "scaleXBy:yBy:", CGFloat{x}, CGFloat{y});
}

void NSAffineTransform::Translate(float x, float y) {
    // The floats widen to CGFloat here, because the message must carry doubles.
    objc::send(Operator_Convert(), "translateXBy:yBy:", CGFloat{x}, CGFloat{y});
}

NSPoint NSAffineTransform::Transform(NSPoint point) const {
    return objc::send<NSPoint>(Operator_Convert(), "transformPoint:", point);
}

// A size has no position, so translation leaves it alone: after Translate(10, 20) a 5 by 5 size is
// still 5 by 5, whereas a point moves.
NSSize NSAffineTransform::Transform(NSSize size) const {
    return objc::send<NSSize>(Operator_Convert(), "transformSize:", size);
}

Ref<NSBezierPath> NSAffineTransform::Transform(const Ref<NSBezierPath>& path) const {
    Id self = Operator_Convert();
    // Unlike an absent transform, an absent path does not stop the send; it goes as nil.
    Id native = path && path->Operator_Compare(nullptr) != 0 ? path->id() : nullptr;
    return WrapUnowned<NSBezierPath>(objc::send<Id>(self, "transformBezierPath:", native));
}

}  // namespace Cocoa
