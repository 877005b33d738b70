#include "wrappers/cocoa/services/NSProcessInfo.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSProcessInfo>("NSProcessInfo");

// The platform's record, in its own field width.
struct NativeOSVersion {
    objc::NSInteger major, minor, patch;
};
}  // namespace

framework::Ref<NSProcessInfo> NSProcessInfo::ProcessInfo() {
    // Kept for the whole run and never torn down, so that no release runs after the runtime is gone.
    static auto* shared = new framework::Ref<NSProcessInfo>(framework::New<NSProcessInfo>(
        objc::send<objc::Id>(NSClassFromString("NSProcessInfo"), "processInfo"), false));
    return *shared;
}

NSProcessInfo::OSVersion NSProcessInfo::OperatingSystemVersion() const {
    if (!id()) throw framework::NilObjectException("The process information is nil");
    if (!objc::send<objc::BOOL>(id(), "respondsToSelector:", objc::selector("operatingSystemVersion"))) return {};
    auto native = objc::send<NativeOSVersion>(id(), "operatingSystemVersion");
    return {static_cast<int32_t>(native.major), static_cast<int32_t>(native.minor), static_cast<int32_t>(native.patch)};
}

}  // namespace Cocoa
