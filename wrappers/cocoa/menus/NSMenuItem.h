#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native menu item.
class NSMenuItem : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSMenuItem"; }
};

}  // namespace Cocoa
