#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native timer, held and handed on as a typed wrapper; it adds nothing to its base and the wrapper
// factory never makes one.
class NSTimer : public NSObject {
public:
    using NSObject::NSObject;
    NSTimer() = default;

    framework::String ClassName() const override { return "Cocoa.NSTimer"; }
};

}  // namespace Cocoa
