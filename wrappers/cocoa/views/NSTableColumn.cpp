/*
 * Makes a table column from an identifier and reaches its header text and width by messages to the
 * native object the wrapper holds.
 */
#include "wrappers/cocoa/views/NSTableColumn.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSTableColumn>("NSTableColumn");
}  // namespace

NSTableColumn::NSTableColumn(const framework::String& identifier) {
    objc::Owned name = objc::toNSString(identifier);
    // True marks the wrapper as owner, because alloc and init hand back a reference that the
    // caller must release.
    Constructor(InitializeWith(Allocate("NSTableColumn"), "initWithIdentifier:", name.get()), true);
}

void NSTableColumn::Title(const framework::String& title) {
    objc::Id header = objc::send<objc::Id>(Operator_Convert(), "headerCell");
    if (!header) return;
    objc::Owned text = objc::toNSString(title);
    objc::send(header, "setStringValue:", text.get());
}

// The platform's width is a CGFloat; the width crosses as the nearest 32-bit float.
double NSTableColumn::Width() const { return objc::send<objc::CGFloat>(Operator_Convert(), "width"); }

void NSTableColumn::Width(double width) {
    // Narrowing to float first rounds the value: 0.1 arrives as about 0.100000001 where CGFloat is
    // a double.
    objc::send(Operator_Convert(), "setWidth:", static_cast<objc::CGFloat>(static_cast<float>(width)));
}

}  // namespace Cocoa
