#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native font: a typeface at a point size.
class NSFont : public NSObject {
public:
    using NSObject::NSObject;

    // Sizes reach the platform as the nearest 4-byte float.
    static framework::Ref<NSFont> SystemFontOfSize(double size);
    static framework::Ref<NSFont> BoldSystemFontOfSize(double size);
    static double SmallSystemFontSize();

    float PointSize() const;
    virtual framework::String FontName() const;

    framework::String ClassName() const override { return "Cocoa.NSFont"; }
};

}  // namespace Cocoa
