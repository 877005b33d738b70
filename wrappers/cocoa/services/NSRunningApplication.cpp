#include "wrappers/cocoa/services/NSRunningApplication.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSRunningApplication>("NSRunningApplication");
}  // namespace

}  // namespace Cocoa
