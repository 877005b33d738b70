#pragma once
#include "platform/coremedia/CMTime.h"

namespace Cocoa {

using CMTime = ::CMTime;

// Seconds of the time by CoreMedia's function, bound at each call; FunctionNotFoundException without it.
double CMTimeGetSeconds(const CMTime& time);

}  // namespace Cocoa
