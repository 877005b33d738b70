#pragma once
#include <cstdint>

#include "platform/framework/String.h"

namespace framework::System {

// The address of a C function of a platform library named as the original platform names it
// ("Carbon.framework", "CoreFoundation.framework", "CoreMedia.framework", "OpenDirectory.framework",
// "Cocoa.framework"), which resolve to Corvane's own platform libraries and the loaded GNUstep ones. Raises
// FunctionNotFoundException when the library or the function is not there.
void* FunctionAddress(const String& function, const String& library);
bool IsFunctionAvailable(const String& function, const String& library);
// The same search for any symbol, data or code; nil when the library or the symbol is not there.
void* SymbolAddress(const String& symbol, const String& library);

template <typename Signature>
Signature* BindFunction(const String& function, const String& library) {
    return reinterpret_cast<Signature*>(FunctionAddress(function, library));
}

// The system information query: "sys1", "sys2" and "sys3" answer the major, minor and patch parts of
// the emulated macOS version (10.10.0). Answers False, leaving result alone, for other selectors.
bool Gestalt(const String& selector, int32_t& result);

struct Version {
    int32_t Major, Minor, Patch;
};
Version EmulatedVersion();
// Counts the changes of the emulated version, so that a cached version knows when to read it again.
uint32_t EmulatedVersionGeneration();
// Test-only: makes the platform report another version.
void SetEmulatedVersionForTesting(int32_t major, int32_t minor, int32_t patch);

}  // namespace framework::System
