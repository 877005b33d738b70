#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native menu.
class NSMenu : public NSObject {
public:
    using NSObject::NSObject;
    NSMenu();

    framework::String ClassName() const override { return "Cocoa.NSMenu"; }
};

}  // namespace Cocoa
