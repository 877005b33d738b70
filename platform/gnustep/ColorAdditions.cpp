/*
 * Makes colorWithAlphaComponent: work on named colours by replacing NSColor's method. The
 * replacement converts a named colour to RGB and asks that for the alpha; other colours go to the
 * original method, kept when the replacement was installed.
 */
#include "platform/gnustep/Additions.h"
#include "platform/gnustep/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

objc::Owned nativeString(const char* text) {
    return objc::Owned(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSString"), "alloc"),
                                            "initWithUTF8String:", text));
}

// Compares the text of the names, as two equal strings need not be the same object.
bool inColorSpace(objc::Id color, const char* spaceName) {
    objc::Owned name = nativeString(spaceName);
    return objc::send<objc::BOOL>(objc::send<objc::Id>(color, "colorSpaceName"), "isEqualToString:", name.get()) != 0;
}

// A named colour (the system's window background among them) answers itself for any alpha: it is
// resolved to its RGB value first, which takes the alpha.
Original originalColorWithAlpha;

objc::Id colorWithAlphaComponent(objc::Id self, objc::Sel selector, double alpha) noexcept {
    return guarded<objc::Id>("colorWithAlphaComponent:", self, [&] {
        if (inColorSpace(self, "NSNamedColorSpace")) {
            objc::Owned rgbSpace = nativeString("NSCalibratedRGBColorSpace");
            objc::Id rgb = objc::send<objc::Id>(self, "colorUsingColorSpaceName:", rgbSpace.get());
            // The message is sent anew to the RGB colour, whose space is no longer the named one.
            // Going on with self would repeat this branch without end, and a failed conversion
            // gives nil; both fall through to the original.
            if (rgb && rgb != self) return objc::send<objc::Id>(rgb, "colorWithAlphaComponent:", alpha);
        }
        return originalColorWithAlpha.call<objc::Id>(self, selector, alpha);
    });
}

}  // namespace

void AddColorMethods() {
    originalColorWithAlpha = replace(objc::lookUpClass("NSColor"), "colorWithAlphaComponent:",
                                     objc::function_cast<objc::Imp>(&colorWithAlphaComponent));
}

}  // namespace gnustep
