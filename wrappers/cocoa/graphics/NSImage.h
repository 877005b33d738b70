#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native image.
class NSImage : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSImage"; }
};

}  // namespace Cocoa
