#include "wrappers/cocoa/menus/NSMenu.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapperAroundNil<NSMenu>("NSMenu");
}  // namespace

// GNUstep's plain -init titles a menu after the process: a new menu's title is empty.
NSMenu::NSMenu() {
    objc::Owned title = objc::toNSString("");
    NSObject::Constructor(InitializeWith(Allocate("NSMenu"), "initWithTitle:", title.get()), true);
}

}  // namespace Cocoa
