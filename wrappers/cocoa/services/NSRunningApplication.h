#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native running application; made only around an object the platform answered.
class NSRunningApplication : public NSObject {
public:
    using NSObject::NSObject;

    // The platform's activation policies, passed through unchanged.
    enum NSApplicationActivationPolicy : int32_t {
        NSApplicationActivationPolicyRegular = 0,
        NSApplicationActivationPolicyAccessory = 1,
        NSApplicationActivationPolicyProhibited = 2,
    };

    framework::String ClassName() const override { return "Cocoa.NSRunningApplication"; }
};

}  // namespace Cocoa
