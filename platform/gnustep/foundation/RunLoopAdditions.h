#pragma once
#include <vector>

#include "platform/objc/Runtime.h"

namespace gnustep {

// The concrete modes Foundation's loop runs for its common modes: the default, modal-panel and
// event-tracking modes, as far as the libraries loaded so far have them (AppKit may come later).
std::vector<objc::Id> CommonModes();

}  // namespace gnustep
