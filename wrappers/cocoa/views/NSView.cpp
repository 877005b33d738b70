#include "wrappers/cocoa/views/NSView.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSView>("NSView");
}  // namespace

}  // namespace Cocoa
