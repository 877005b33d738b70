#include "wrappers/cocoa/menus/NSMenuItem.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSMenuItem>("NSMenuItem");
}  // namespace

}  // namespace Cocoa
