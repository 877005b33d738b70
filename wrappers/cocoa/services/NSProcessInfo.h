#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSArray;
class NSDictionary;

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

    virtual void DisableAutomaticTermination(const framework::String& reason);
    virtual void DisableSuddenTermination();
    virtual void EnableAutomaticTermination(const framework::String& reason);
    virtual void EnableSuddenTermination();

    uint32_t ActiveProcessorCount() const;
    framework::Ref<NSArray> Arguments() const;  // nil when the platform answers nil
    bool AutomaticTerminationSupportEnabled() const;
    void AutomaticTerminationSupportEnabled(bool enabled);
    framework::Ref<NSDictionary> Environment() const;  // nil when the platform answers nil
    framework::String GloballyUniqueString() const;
    framework::String HostName() const;
    uint32_t OperatingSystem() const;
    framework::String OperatingSystemName() const;
    // All zero where the system does not answer "operatingSystemVersion".
    OSVersion OperatingSystemVersion() const;
    framework::String OperatingSystemVersionString() const;
    uint64_t PhysicalMemory() const;
    int32_t ProcessIdentifier() const;
    framework::String ProcessName() const;
    void ProcessName(const framework::String& name);
    uint32_t ProcessorCount() const;
    double SystemUptime() const;  // seconds since boot

    framework::String ClassName() const override { return "Cocoa.NSProcessInfo"; }

private:
    objc::Id receiver() const;  // the native object; NilObjectException for a wrapper of nothing
    framework::String text(const char* selector) const;
};

}  // namespace Cocoa
