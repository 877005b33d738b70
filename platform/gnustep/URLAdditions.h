#pragma once
#include "platform/objc/Runtime.h"

namespace gnustep {

// GNUstep derives a URL through this one's path (a last component or an extension added or taken away,
// the path standardised, its links resolved) and raises once it has allocated the new URL, which then
// leaks, where it cannot read what it derives from. These tell such a URL beforehand.

// False for a file URL without a path: it has nothing to derive from.
bool HasPathToDerive(objc::Id url);
// For a component or an extension added or taken away, which GNUstep builds from the host as well: false
// as above, and a host with a bad percent escape raises its exception (as ObjCException) here, before
// anything is allocated.
bool CanDeriveComponents(objc::Id url);

}  // namespace gnustep
