// Bitmaps of Core Image images: AppKit lacks -[NSBitmapImageRep initWithCIImage:]. With nothing filtered, the
// image rendered at its extent is its Quartz image, which the bridge turns into a bitmap.
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace coreimage {

namespace {

objc::Id initWithCIImage(objc::Id self, objc::Sel, objc::Id image) noexcept {
    return gnustep::guarded<objc::Id>("-[NSBitmapImageRep initWithCIImage:]", nullptr, [&]() -> objc::Id {
        objc::Owned pending(self);
        objc::Id quartz = image ? gnustep::KeptState::Object(image, "quartz") : nullptr;
        if (!quartz) return nullptr;
        return objc::send<objc::Id>(pending.take(), "initWithCGImage:", static_cast<void*>(quartz));
    });
}

[[gnu::constructor]] void addBitmapOfImage() {
    gnustep::add(objc::lookUpClass("NSBitmapImageRep"), "initWithCIImage:",
                 objc::function_cast<objc::Imp>(&initWithCIImage), "@@:@");
}

}  // namespace

}  // namespace coreimage
