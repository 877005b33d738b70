#pragma once
#include <vector>

#include "platform/objc/Runtime.h"

namespace gnustep {

// The concrete modes Foundation's loop runs for its common modes: the default, modal-panel and
// event-tracking modes.
const std::vector<objc::Id>& CommonModes();

}  // namespace gnustep
