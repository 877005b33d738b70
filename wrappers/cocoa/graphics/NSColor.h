#pragma once
#include "platform/framework/Color.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native colour.
class NSColor : public NSObject {
public:
    using NSObject::NSObject;
    NSColor() = default;
    // The calibrated RGB colour of the framework colour, its transparency byte giving the alpha. The
    // alpha argument is the framework's signature only: callers pass 1.0 and it changes nothing.
    NSColor(framework::Color color, double alpha);

    // The same colour with that alpha; nil when the platform answers none.
    framework::Ref<NSColor> ColorWithAlpha(float alpha) const;

    framework::String ClassName() const override { return "Cocoa.NSColor"; }
};

}  // namespace Cocoa
