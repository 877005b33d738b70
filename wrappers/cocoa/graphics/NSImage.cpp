#include "wrappers/cocoa/graphics/NSImage.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSImage>("NSImage");
}  // namespace

}  // namespace Cocoa
