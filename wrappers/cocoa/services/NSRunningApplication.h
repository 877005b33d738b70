#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native running application; made only around an object the platform answered.
class NSRunningApplication : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSRunningApplication"; }
};

}  // namespace Cocoa
