/*
 * Adds to NSProcessInfo the system version, a fractional uptime and the automatic termination
 * calls. The version comes from the framework's emulated system and the uptime from the kernel,
 * both read anew at each call. The termination state is held in atomics, so threads can change it
 * without a lock.
 */
#include <atomic>
#include <fstream>

#include "platform/framework/System.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Runtime.h"

namespace gnustep {

namespace {

// The layout must match {?=qqq} in the encoding below: three 64-bit integers in this order, 24
// bytes in all.
struct OperatingSystemVersion {
    objc::NSInteger majorVersion, minorVersion, patchVersion;
};

// -[NSProcessInfo operatingSystemVersion], answering the emulated macOS version.
OperatingSystemVersion operatingSystemVersion(objc::Id, objc::Sel) noexcept {
    framework::System::Version version = framework::System::EmulatedVersion();
    return {version.Major, version.Minor, version.Patch};
}

// GNUstep answers whole seconds as an integer; callers expect fractional seconds since boot.
double systemUptime(objc::Id, objc::Sel) noexcept {
    // The first number in the file is the seconds since boot: from "5025.37 19800.12" the answer
    // is 5025.37. If the file cannot be opened the answer stays 0.
    std::ifstream uptime("/proc/uptime");
    double seconds = 0;
    uptime >> seconds;
    return seconds;
}

// The process information is one object per process, so its termination state is the process's.
std::atomic<long> automaticTerminationDisabled{0};
std::atomic<bool> automaticTerminationSupport{false};

// A count rather than a flag, so calls nest: after two disables and one enable it is still 1. The
// reason passed in is not used.
void disableAutomaticTermination(objc::Id, objc::Sel, objc::Id) noexcept { ++automaticTerminationDisabled; }
void enableAutomaticTermination(objc::Id, objc::Sel, objc::Id) noexcept { --automaticTerminationDisabled; }
objc::BOOL automaticTerminationSupportEnabled(objc::Id, objc::Sel) noexcept {
    return automaticTerminationSupport ? 1 : 0;
}
void setAutomaticTerminationSupportEnabled(objc::Id, objc::Sel, objc::BOOL flag) noexcept {
    automaticTerminationSupport = flag != 0;
}

}  // namespace

void AddProcessInfoMethods() {
    objc::ClassRef cls = objc_getClass("NSProcessInfo");
    // class_addMethod leaves a method the class itself already defines untouched, whereas the
    // uptime below has to displace GNUstep's.
    class_addMethod(cls, sel_registerName("operatingSystemVersion"),
                    objc::function_cast<objc::Imp>(&operatingSystemVersion), "{?=qqq}16@0:8");
    replace(cls, "systemUptime", objc::function_cast<objc::Imp>(&systemUptime));
    add(cls, "disableAutomaticTermination:", objc::function_cast<objc::Imp>(&disableAutomaticTermination), "v24@0:8@16");
    add(cls, "enableAutomaticTermination:", objc::function_cast<objc::Imp>(&enableAutomaticTermination), "v24@0:8@16");
    add(cls, "automaticTerminationSupportEnabled",
        objc::function_cast<objc::Imp>(&automaticTerminationSupportEnabled), "c16@0:8");
    add(cls, "setAutomaticTerminationSupportEnabled:",
        objc::function_cast<objc::Imp>(&setAutomaticTerminationSupportEnabled), "v20@0:8c16");
}

}  // namespace gnustep
