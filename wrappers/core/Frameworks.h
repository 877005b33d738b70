#pragma once
// Frameworks loaded by name and Cocoa's string constants read by their symbol names, so that the
// wrappers never link against either.
#include <vector>

#include "platform/framework/String.h"
#include "wrappers/corefoundation/CFBundle.h"

namespace Cocoa {

// The bundles of the frameworks loaded by LoadFrameworkBundle, in the order of loading. The list lives
// from the library's start-up to its shut-down; NilObjectException outside that time.
std::vector<framework::Ref<CoreFoundation::CFBundle>>& LoadedFrameworks();
// Finds name.framework in the application's Frameworks folder, then (searchLibraryFolders) in every
// Library/Frameworks folder, then among the system's own frameworks; loads and records it. Nil when no
// candidate exists or its code does not load.
framework::Ref<CoreFoundation::CFBundle> LoadFrameworkBundle(const framework::String& name, bool searchLibraryFolders);
// Makes sure the framework is loaded; raises MacOSError 100002 "Library not found: <name>.framework".
void LoadFramework(const framework::String& name);
// The value of the string constant exported under that symbol by Cocoa, or else by a framework loaded
// here; "" when none has it. Read afresh at each call.
framework::String StringConstant(const framework::String& symbolName);

}  // namespace Cocoa
