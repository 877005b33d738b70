#include "wrappers/cocoa/views/NSTableHeaderView.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// The empty constructor makes a native header view, so the factory's instance starts around nil.
const bool registered = WrapperRegistry::Register(
    "NSTableHeaderView", []() -> framework::Ref<NSObject> { return framework::New<NSTableHeaderView>(nullptr, false); });
}  // namespace

NSTableHeaderView::NSTableHeaderView() { NSObject::Constructor(Initialize(Allocate("NSTableHeaderView")), true); }

}  // namespace Cocoa
