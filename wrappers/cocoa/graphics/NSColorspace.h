#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native colour space (NSColorSpace). The factory passes over its class and wraps it higher up.
class NSColorspace : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSColorspace"; }
};

}  // namespace Cocoa
