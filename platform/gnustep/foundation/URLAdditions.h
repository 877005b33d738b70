#pragma once
#include <string>

#include "platform/objc/Runtime.h"

namespace gnustep {

// The path of a URL of any scheme, its escapes decoded byte for byte (a Linux name may be any bytes, where
// Foundation answers no path for escapes that are no UTF-8): resolved against its base, or the URL's own
// relative part. Empty for a nil URL, one without a path, and one whose path holds a NUL, which names no
// file.
std::string DecodedPath(objc::Id url, bool resolveAgainstBase);
// The same of a file URL, the one road from a URL to the file it names; empty for another scheme.
std::string FilePath(objc::Id url);
// The same of the URL's own relative part, not resolved against its base.
std::string RelativeFilePath(objc::Id url);
// A text holding a NUL names no file and is no URL: Foundation would read it only up to the NUL.
bool HoldsNUL(objc::Id string);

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
