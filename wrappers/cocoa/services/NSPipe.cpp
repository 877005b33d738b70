/*
 * Creates native pipes through the NSPipe class and wraps each end as an NSFileHandle; NewPipe can
 * return nil, while the two handle getters return a wrapper in either case.
 */
#include "wrappers/cocoa/services/NSPipe.h"

#include "wrappers/cocoa/bundles/NSFileHandle.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSPipe>("NSPipe");
}  // namespace

framework::Ref<NSPipe> NSPipe::NewPipe() {
    // The "pipe" message answers an autoreleased object, so the wrapper must not treat that
    // reference as already its own.
    return WrapUnowned<NSPipe>(objc::send<objc::Id>(NSClassFromString("NSPipe"), "pipe"));
}

framework::Ref<NSFileHandle> NSPipe::ReadHandle() const {
    return framework::New<NSFileHandle>(objc::send<objc::Id>(id(), "fileHandleForReading"), false);
}

framework::Ref<NSFileHandle> NSPipe::WriteHandle() const {
    return framework::New<NSFileHandle>(objc::send<objc::Id>(id(), "fileHandleForWriting"), false);
}

}  // namespace Cocoa
