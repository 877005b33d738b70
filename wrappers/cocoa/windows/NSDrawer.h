#pragma once
#include "wrappers/cocoa/windows/NSResponder.h"

namespace Cocoa {

// A native drawer of a window. The factory wraps drawers as responders; a window's drawer list makes these.
class NSDrawer : public NSResponder {
public:
    using NSResponder::NSResponder;

    framework::String ClassName() const override { return "Cocoa.NSDrawer"; }
};

}  // namespace Cocoa
