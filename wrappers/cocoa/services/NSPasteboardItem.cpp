#include "wrappers/cocoa/services/NSPasteboardItem.h"

#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSPasteboardItem>("NSPasteboardItem");
}  // namespace

}  // namespace Cocoa
