#pragma once
#include <vector>

#include "platform/objc/Runtime.h"

namespace gnustep {

// Foundation's loop runs only concrete modes: the common modes stand for the default, modal-panel and
// event-tracking modes; any other mode stands for itself.
std::vector<objc::Id> concreteModes(objc::Id mode);

}  // namespace gnustep
