#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

// The process's information object.
class NSProcessInfo : public NSObject {
public:
    using NSObject::NSObject;

    // The operating-system version: major, minor, patch.
    struct OSVersion {
        int32_t major = 0;
        int32_t minor = 0;
        int32_t patch = 0;
    };

    // The one wrapper of the shared process-information object, made on the first call and kept.
    static framework::Ref<NSProcessInfo> ProcessInfo();
    // All zero where the system does not answer "operatingSystemVersion".
    OSVersion OperatingSystemVersion() const;

    framework::String ClassName() const override { return "Cocoa.NSProcessInfo"; }
};

}  // namespace Cocoa
