#include "wrappers/cocoa/menus/NSMenu.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSMenu>("NSMenu");
}  // namespace

}  // namespace Cocoa
