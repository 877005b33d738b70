#pragma once
#include <string>

#include "platform/objc/Runtime.h"

namespace gnustep {

// The file-system path of a URL, the one road from a URL to a path. Foundation answers no path for a file
// URL whose escapes decode to bytes that are no UTF-8 (a Linux name may be any bytes): those bytes are read
// from the URL's own escapes. Empty for a nil URL and for one without a path.
std::string FilePath(objc::Id url);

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
