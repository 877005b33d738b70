#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native Bezier path, handed to and from transforms; it has no members of its own.
class NSBezierPath : public NSObject {
public:
    using NSObject::NSObject;
    NSBezierPath() = default;

    framework::String ClassName() const override { return "Cocoa.NSBezierPath"; }
};

}  // namespace Cocoa
