#include "wrappers/cocoa/text/NSAttributedString.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSAttributedString>("NSAttributedString");
}  // namespace

}  // namespace Cocoa
