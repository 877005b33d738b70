/*
 * Adds a writable line-break mode to the wrapped paragraph style; the value is widened to the
 * platform's unsigned integer unchecked.
 */
#include "wrappers/cocoa/text/NSMutableParagraphStyle.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSMutableParagraphStyle>("NSMutableParagraphStyle");
}  // namespace

void NSMutableParagraphStyle::LineBreakMode(int32_t mode) {
    objc::send(Operator_Convert(), "setLineBreakMode:", static_cast<objc::NSUInteger>(mode));
}

}  // namespace Cocoa
