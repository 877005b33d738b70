#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native screen.
class NSScreen : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSScreen"; }
};

}  // namespace Cocoa
