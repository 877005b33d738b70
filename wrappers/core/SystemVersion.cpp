/*
 * Works out the running system's version as one number, keeps it, and compares it with limits.
 * Number fills the cache through compute, and the IsAtLeast tests and Require all go through
 * Number, so they agree on the version. A change of the platform's emulated version makes the
 * cache stale.
 */
#include "wrappers/core/SystemVersion.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/System.h"
#include "wrappers/cocoa/services/NSProcessInfo.h"
#include "wrappers/core/LibraryExceptions.h"

namespace SystemVersion {

namespace {

// 0 means that no version is known yet, so a result of 0 is computed again at the next call.
int32_t cached = 0;
uint32_t cachedGeneration = 0;

int32_t compute() {
    auto info = Cocoa::NSProcessInfo::ProcessInfo();
    if (!info) throw framework::NilObjectException("No process information");
    Cocoa::NSProcessInfo::OSVersion version = info->OperatingSystemVersion();
    // A major number below 1 is no usable answer, so the parts are cleared and asked for one by
    // one through Gestalt.
    if (version.major < 1) {
        version = {};
        framework::System::Gestalt("sys1", version.major);
        framework::System::Gestalt("sys2", version.minor);
        framework::System::Gestalt("sys3", version.patch);
    }
    // 10.6.8 gives 100000 + 600 + 8 = 100608. Minor and patch must stay below 100, or they would
    // run into the next part.
    return version.major * 10000 + version.minor * 100 + version.patch;
}

}  // namespace

int32_t Number() {
    // Kept once known; read again when nothing could be had, or when a test changed the platform's version.
    uint32_t generation = framework::System::EmulatedVersionGeneration();
    if (cached != 0 && cachedGeneration == generation) return cached;
    // If compute raises, neither cached value has been touched.
    cached = compute();
    cachedGeneration = generation;
    return cached;
}

// 10.4.11 gives 100411 and fails; 10.5.0 gives 100500 and is the first to pass.
bool IsAtLeast10_5() { return Number() > 100499; }
bool IsAtLeast10_6() { return Number() > 100599; }
bool IsAtLeast10_7() { return Number() > 100699; }
bool IsAtLeast10_8() { return Number() > 100799; }
bool IsAtLeast10_10() { return Number() > 100999; }

void Require(int32_t minVersion, int32_t maxVersion, const framework::String& message) {
    bool compatible = true;
    if (minVersion >= 1 && Number() < minVersion) compatible = false;
    // The bounds are inclusive and compared with the patch number included: a maxVersion of 100600
    // shuts out 10.6.8, which is 100608, while 100699 lets it in.
    if (maxVersion >= 1 && Number() > maxVersion) compatible = false;
    if (compatible) return;
    throw BadSystemException(message.IsEmpty() ? framework::String("The application has called a 'orvalis' method "
                                                                   "which is not compatible with your OS version.")
                                               : message);
}

}  // namespace SystemVersion
