/*
 * Registers the wrapper class for native NSResponder objects at program start.
 */
#include "wrappers/cocoa/windows/NSResponder.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSResponder>("NSResponder");
}  // namespace

}  // namespace Cocoa
