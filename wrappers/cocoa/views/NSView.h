#pragma once
#include "wrappers/cocoa/windows/NSResponder.h"

namespace Cocoa {

// A native view.
class NSView : public NSResponder {
public:
    using NSResponder::NSResponder;

    framework::String ClassName() const override { return "Cocoa.NSView"; }
};

}  // namespace Cocoa
