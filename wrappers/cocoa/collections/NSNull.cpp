#include "wrappers/cocoa/collections/NSNull.h"

#include "platform/objc/Send.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSNull>("NSNull");
}

// The shared null object is not ours: the wrapper adds its own reference.
void NSNull::Constructor() { NSObject::Constructor(objc::send<objc::Id>(NSClassFromString("NSNull"), "null"), false); }

}  // namespace Cocoa
