// Bitmap representations and Quartz images: AppKit lacks -[NSBitmapImageRep initWithCGImage:], -CGImage and
// -[NSImageRep CGImageForProposedRect:context:hints:], so the bridge adds them as it loads. Pixels cross as
// premultiplied 8-bit R G B A, the layer's native layout and AppKit's default one.
#include <cstring>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/gnustep/appkit/BitmapPixels.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/appkit/NativeGeometry.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using Pixels = std::vector<uint8_t>;

// A Quartz image of the representation's pixels as they are now; NULL for an empty one.
CGImageRef quartzImageOf(objc::Id rep) {
    BitmapLayout layout(rep);
    Pixels pixels = RGBAPixels(rep, true);
    if (pixels.empty()) return nullptr;
    CoreFoundation::Owned<CGColorSpaceRef> space(CGColorSpaceCreateDeviceRGB());
    CoreFoundation::Owned<CGContextRef> context(CGBitmapContextCreate(
        pixels.data(), static_cast<std::size_t>(layout.width), static_cast<std::size_t>(layout.height), 8,
        static_cast<std::size_t>(layout.width * 4), space.get(), kCGImageAlphaPremultipliedLast));
    return context.get() ? CGBitmapContextCreateImage(context.get()) : nullptr;
}

// The image drawn upright into premultiplied R G B A bytes.
Pixels pixelsOf(CGImageRef image, std::size_t width, std::size_t height) {
    Pixels pixels(width * height * 4, 0);
    CoreFoundation::Owned<CGColorSpaceRef> space(CGColorSpaceCreateDeviceRGB());
    CoreFoundation::Owned<CGContextRef> context(CGBitmapContextCreate(pixels.data(), width, height, 8, width * 4,
                                                                      space.get(), kCGImageAlphaPremultipliedLast));
    CGContextDrawImage(context.get(), CGRect{{0, 0}, {CGFloat(width), CGFloat(height)}}, image);
    CGContextFlush(context.get());
    return pixels;
}

// The representation keeps the image it answers, made afresh on each call so that it shows the pixels as
// they are; the caller borrows it, as it would the platform's own.
void* CGImage(objc::Id self, objc::Sel) noexcept {
    return guarded<void*>("CGImage", nullptr, [&]() -> void* {
        CoreFoundation::Owned<CGImageRef> made(quartzImageOf(self));
        KeptState::SetObject(self, "CGImage", objc::as_id(made.get()));
        return made.get();
    });
}

// The image's pixels in a representation of its size; no image, or an empty one, gives nil.
objc::Id initWithCGImage(objc::Id self, objc::Sel, CGImageRef image) noexcept {
    return guarded<objc::Id>("initWithCGImage:", nullptr, [&]() -> objc::Id {
        // The allocation is given up: the answer is a representation made whole.
        objc::Owned pending(self);
        if (!image || CGImageGetWidth(image) == 0 || CGImageGetHeight(image) == 0) return nullptr;
        const std::size_t width = CGImageGetWidth(image), height = CGImageGetHeight(image);
        Pixels pixels = pixelsOf(image, width, height);
        objc::Id rep = NewBitmap(objc::NSInteger(width), objc::NSInteger(height), 4, true,
                                 "NSCalibratedRGBColorSpace", true);
        if (rep) std::memcpy(objc::send<unsigned char*>(rep, "bitmapData"), pixels.data(), pixels.size());
        return rep;
    });
}

// A bitmap answers its own image and moves the proposed rectangle onto its size; other representations have
// no pixels to give and answer NULL.
void* CGImageForProposedRect(objc::Id self, objc::Sel, Rect* proposed, objc::Id, objc::Id) noexcept {
    return guarded<void*>("CGImageForProposedRect:context:hints:", nullptr, [&]() -> void* {
        if (!objc::send<objc::BOOL>(self, "isKindOfClass:", objc::lookUpClass("NSBitmapImageRep"))) return nullptr;
        void* image = CGImage(self, nullptr);
        if (image && proposed) proposed->size = objc::send<Size>(self, "size");
        return image;
    });
}

[[gnu::constructor]] void addImageRepMethods() {
    objc::ClassRef bitmap = objc::lookUpClass("NSBitmapImageRep");
    KeptState::RegisterClass(bitmap);
    add(bitmap, "initWithCGImage:", objc::function_cast<objc::Imp>(&initWithCGImage), "@@:^v");
    add(bitmap, "CGImage", objc::function_cast<objc::Imp>(&CGImage), "^v@:");
    put(objc::lookUpClass("NSImageRep"), "CGImageForProposedRect:context:hints:",
        objc::function_cast<objc::Imp>(&CGImageForProposedRect), "^v@:^{_NSRect={_NSPoint=dd}{_NSSize=dd}}@@");
}

}  // namespace

}  // namespace gnustep
