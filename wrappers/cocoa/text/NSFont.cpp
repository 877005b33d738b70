/*
 * Turns font requests into messages to the platform's font class or a wrapped font, and converts
 * the sizes and names that come back.
 */
#include "wrappers/cocoa/text/NSFont.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// The bool exists to make the registration run during static initialization.
const bool registered = RegisterWrapper<NSFont>("NSFont");

objc::ClassRef fontClass() { return NSClassFromString("NSFont"); }

// Cuts a double to float precision, then widens it again to the platform's type: 12.1 goes out as
// about 12.1000004.
objc::CGFloat narrowed(double size) { return static_cast<float>(size); }
}  // namespace

framework::Ref<NSFont> NSFont::SystemFontOfSize(double size) {
    return WrapUnowned<NSFont>(objc::send<objc::Id>(fontClass(), "systemFontOfSize:", narrowed(size)));
}

framework::Ref<NSFont> NSFont::BoldSystemFontOfSize(double size) {
    return WrapUnowned<NSFont>(objc::send<objc::Id>(fontClass(), "boldSystemFontOfSize:", narrowed(size)));
}

double NSFont::SmallSystemFontSize() { return narrowed(objc::send<objc::CGFloat>(fontClass(), "smallSystemFontSize")); }

float NSFont::PointSize() const { return static_cast<float>(objc::send<objc::CGFloat>(Operator_Convert(), "pointSize")); }

framework::String NSFont::FontName() const { return objc::toString(objc::send<objc::Id>(Operator_Convert(), "fontName")); }

}  // namespace Cocoa
