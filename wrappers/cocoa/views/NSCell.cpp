#include "wrappers/cocoa/views/NSCell.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// The factory answers every native cell, action and button cells included, as a plain cell.
const bool registered = RegisterWrapper<NSCell>("NSCell");
}  // namespace

}  // namespace Cocoa
