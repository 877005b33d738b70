#include "wrappers/cocoa/text/NSText.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSText>("NSText");
}  // namespace

}  // namespace Cocoa
