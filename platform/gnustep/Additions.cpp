/*
 * Puts all the method additions in place from one function, which a load-time constructor calls
 * before main runs. The early moment matters: some additions, such as those for character sets and
 * the file manager, replace methods on the condition that the class has not been used yet.
 */
#include "platform/gnustep/Additions.h"

namespace gnustep {

void InstallAdditions() {
    // The static's initialiser does the work, so the language runs it once even if several threads
    // call; the returned true only gives it a value. Were an addition to throw, the next call
    // would start the list again.
    static const bool installed = [] {
        AddBundleMethods();
        AddAttributedStringMethods();
        AddAttributedStringDocumentMethods();
        AddTextListMethods();
        AddApplicationMethods();
        AddCalendarMethods();
        AddCharacterSetMethods();
        AddColorMethods();
        AddControlMethods();
        AddDataMethods();
        AddDateFormatterMethods();
        AddErrorMethods();
        AddFileManagerMethods();
        AddFileWrapperMethods();
        AddFontMethods();
        AddLocaleMethods();
        AddLoneSurrogateMethods();
        AddMenuMethods();
        AddProcessInfoMethods();
        AddRunLoopMethods();
        AddRunningApplicationMethods();
        AddPasteboardMethods();
        AddPasteboardItemMethods();
        AddPrinterMethods();
        AddNetServiceMethods();
        AddNetServiceBrowserMethods();
        AddScreenMethods();
        AddStringMethods();
        AddTimeZoneMethods();
        AddToolbarMethods();
        AddURLMethods();
        AddUserDefaultsMethods();
        AddViewMethods();
        AddWindowMethods();
        AddWorkspaceMethods();
        AddImageMethods();
        AddImageNameSearchMethods();
        AddImageReadingMethods();
        AddGraphicsContextMethods();
        AddTextMethods();
        return true;
    }();
    (void)installed;
}

namespace {
// GNUstep's classes are registered by its own libraries' initialisers, which run before ours.
[[gnu::constructor]] void installAtLoad() { InstallAdditions(); }
}  // namespace

}  // namespace gnustep
