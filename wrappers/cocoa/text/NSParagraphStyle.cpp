/*
 * Reads a native paragraph style: Default wraps the platform's shared default style, and
 * LineBreakMode narrows the platform's unsigned value to 32 bits.
 */
#include "wrappers/cocoa/text/NSParagraphStyle.h"

#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSParagraphStyle>("NSParagraphStyle");
}  // namespace

framework::Ref<NSParagraphStyle> NSParagraphStyle::Default() {
    return WrapUnowned<NSParagraphStyle>(
        objc::send<objc::Id>(NSClassFromString("NSParagraphStyle"), "defaultParagraphStyle"));
}

int32_t NSParagraphStyle::LineBreakMode() const {
    return static_cast<int32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "lineBreakMode"));
}

}  // namespace Cocoa
