#include "platform/gnustep/Additions.h"
#include "platform/gnustep/Replacement.h"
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

}  // namespace

void AddToolbarMethods() {
    originalSetToolbar =
        replace(objc::lookUpClass("NSWindow"), "setToolbar:", objc::function_cast<objc::Imp>(&setToolbar));
}

}  // namespace gnustep
