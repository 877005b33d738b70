/*
 * Creates a native table header view with a plain init and registers the wrapper class under its
 * native name.
 */
#include "wrappers/cocoa/views/NSTableHeaderView.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapperAroundNil<NSTableHeaderView>("NSTableHeaderView");
}  // namespace

NSTableHeaderView::NSTableHeaderView() { NSObject::Constructor(Initialize(Allocate("NSTableHeaderView")), true); }

}  // namespace Cocoa
