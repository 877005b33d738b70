#include "wrappers/cocoa/services/NSPasteboard.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSPasteboard>("NSPasteboard");
}  // namespace

}  // namespace Cocoa
