#include "platform/gnustep/appkit/NativeGeometry.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

Original originalSetToolbar;

// GNUstep reads a toolbar's default items from its delegate once, when the delegate is set; a delegate
// that learns its lists afterwards is asked again when the empty toolbar goes into a window.
void setToolbar(objc::Id self, objc::Sel selector, objc::Id toolbar) noexcept {
    guarded<bool>("setToolbar:", false, [&] {
        objc::Id items = objc::send<objc::Id>(toolbar, "items");
        if (objc::send<objc::Id>(toolbar, "delegate") && objc::send<objc::NSUInteger>(items, "count") == 0)
            objc::send(toolbar, "_build");
        return true;
    });
    originalSetToolbar.call<void>(self, selector, toolbar);
}

Original originalSetImage;

// GNUstep gives an item's image the toolbar's icon size when it lays the item out, not when the image changes:
// an image set afterwards showed at its own size, over the label. It takes the size of the one it replaces.
void setImage(objc::Id self, objc::Sel selector, objc::Id image) noexcept {
    guarded<bool>("setImage:", false, [&] {
        objc::Id replaced = objc::send<objc::Id>(self, "image");
        if (image && replaced && image != replaced) objc::send(image, "setSize:", objc::send<Size>(replaced, "size"));
        return true;
    });
    originalSetImage.call<void>(self, selector, image);
}

}  // namespace

void AddToolbarMethods() {
    originalSetToolbar =
        replace(objc::lookUpClass("NSWindow"), "setToolbar:", objc::function_cast<objc::Imp>(&setToolbar));
    originalSetImage = replaceBeforeFirstUse(objc::lookUpClass("NSToolbarItem"), "setImage:",
                                             objc::function_cast<objc::Imp>(&setImage));
}

}  // namespace gnustep
