#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native port the caller already has, carried as a typed wrapper into the run loop.
class NSPort : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSPort"; }
};

}  // namespace Cocoa
