#pragma once
#include "wrappers/cocoa/graphics/NSImageRep.h"

namespace Cocoa {

// A native bitmap image representation.
class NSBitmapImageRep : public NSImageRep {
public:
    using NSImageRep::NSImageRep;

    framework::String ClassName() const override { return "Cocoa.NSBitmapImageRep"; }
};

}  // namespace Cocoa
