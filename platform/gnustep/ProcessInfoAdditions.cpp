/*
 * Adds operatingSystemVersion to NSProcessInfo, answering three numbers by value from the emulated
 * version.
 */
#include "platform/framework/System.h"
#include "platform/gnustep/Additions.h"
#include "platform/objc/Runtime.h"

namespace gnustep {

namespace {

// Field order and widths must match the {?=qqq} encoding given at registration: three 64-bit
// integers.
struct OperatingSystemVersion {
    objc::NSInteger majorVersion, minorVersion, patchVersion;
};

// -[NSProcessInfo operatingSystemVersion], answering the emulated macOS version.
OperatingSystemVersion operatingSystemVersion(objc::Id, objc::Sel) noexcept {
    framework::System::Version version = framework::System::EmulatedVersion();
    return {version.Major, version.Minor, version.Patch};
}

}  // namespace

void AddProcessInfoMethods() {
    // class_addMethod leaves a method the class itself already implements untouched.
    class_addMethod(objc_getClass("NSProcessInfo"), sel_registerName("operatingSystemVersion"),
                    objc::function_cast<objc::Imp>(&operatingSystemVersion), "{?=qqq}16@0:8");
}

}  // namespace gnustep
