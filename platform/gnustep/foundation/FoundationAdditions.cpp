/*
 * Runs the Foundation additions' installers one after another when the library loads, through a
 * constructor function that calls the public entry point.
 */
#include "platform/gnustep/foundation/Additions.h"

namespace gnustep {

void InstallFoundationAdditions() {
    // The static's initialiser runs once, even with concurrent callers, so a later call installs
    // nothing again and cannot replace a method that is already replaced.
    static const bool installed = [] {
        AddBundleMethods();
        AddCalendarMethods();
        AddCharacterSetMethods();
        AddDataMethods();
        AddDateFormatterMethods();
        AddErrorMethods();
        AddFileManagerMethods();
        AddLocaleMethods();
        AddLoneSurrogateMethods();
        AddProcessInfoMethods();
        AddRunLoopMethods();
        AddNetServiceMethods();
        AddNetServiceBrowserMethods();
        AddStringMethods();
        AddStringCopyMethods();
        AddTimeZoneMethods();
        AddURLMethods();
        AddUserDefaultsMethods();
        return true;
    }();
    (void)installed;
}

namespace {
// GNUstep's classes are registered by its own libraries' initialisers, which run before ours.
[[gnu::constructor]] void installAtLoad() { InstallFoundationAdditions(); }
}  // namespace

}  // namespace gnustep
