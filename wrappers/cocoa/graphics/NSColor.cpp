#include "wrappers/cocoa/graphics/NSColor.h"

#include "platform/objc/Send.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSColor>("NSColor");

objc::CGFloat component(uint8_t byte) { return static_cast<objc::CGFloat>(byte) / 255.0; }
}  // namespace

NSColor::NSColor(framework::Color color, double /*alpha*/) {
    // The class creator answers an autoreleased colour: the wrapper adds its own reference.
    NSObject::Constructor(objc::send<objc::Id>(NSClassFromString("NSColor"), "colorWithCalibratedRed:green:blue:alpha:",
                                               component(color.Red), component(color.Green), component(color.Blue),
                                               component(static_cast<uint8_t>(255 - color.Alpha))),
                          false);
}

framework::Ref<NSColor> NSColor::ColorWithAlpha(float alpha) const {
    return WrapUnowned<NSColor>(
        objc::send<objc::Id>(Operator_Convert(), "colorWithAlphaComponent:", static_cast<objc::CGFloat>(alpha)));
}

}  // namespace Cocoa
