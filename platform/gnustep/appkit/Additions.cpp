#include "platform/gnustep/foundation/Additions.h"

namespace gnustep {

void InstallAdditions() {
    static const bool installed = [] {
        InstallFoundationAdditions();
        AddDisplayServerMethods();
        AddAttributedStringMethods();
        AddAttributedStringDocumentMethods();
        AddTextListMethods();
        AddApplicationMethods();
        AddColorMethods();
        AddControlMethods();
        AddFileWrapperMethods();
        AddFontMethods();
        AddMenuMethods();
        AddRunningApplicationMethods();
        AddPasteboardMethods();
        AddPasteboardItemMethods();
        AddPrinterMethods();
        AddScreenMethods();
        AddToolbarMethods();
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
// GNUstep's classes, and the Foundation additions, are registered by the initialisers of the libraries this
// one stands on, which run before ours.
[[gnu::constructor]] void installAtLoad() { InstallAdditions(); }
}  // namespace

}  // namespace gnustep
