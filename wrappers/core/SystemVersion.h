#pragma once
#include <cstdint>

#include "platform/framework/String.h"

// The running macOS version as major × 10000 + minor × 100 + patch, and the guards the wrappers test
// before sending messages that older systems lack.
namespace SystemVersion {

int32_t Number();
bool IsAtLeast10_5();
bool IsAtLeast10_6();
bool IsAtLeast10_7();
bool IsAtLeast10_8();
bool IsAtLeast10_10();
// Raises BadSystemException when the version lies below minVersion or above maxVersion; a bound of 0 or
// less is not tested. An empty message gives the library's default one.
void Require(int32_t minVersion, int32_t maxVersion, const framework::String& message);

}  // namespace SystemVersion
