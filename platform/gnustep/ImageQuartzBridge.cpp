// Cocoa images made of Quartz images: AppKit lacks -[NSImage initWithCGImage:size:], so the bridge adds it as
// it loads, building a bitmap representation of the image's pixels.
#include <cstring>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/gnustep/NativeErrors.h"
#include "platform/gnustep/NativeGeometry.h"
#include "platform/gnustep/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// The image drawn upright into premultiplied R G B A bytes, the layout of AppKit's default bitmap format.
std::vector<uint8_t> pixelsOf(CGImageRef image, std::size_t width, std::size_t height) {
    std::vector<uint8_t> pixels(width * height * 4, 0);
    CoreFoundation::Owned<CGColorSpaceRef> space(CGColorSpaceCreateDeviceRGB());
    CoreFoundation::Owned<CGContextRef> context(CGBitmapContextCreate(pixels.data(), width, height, 8, width * 4,
                                                                      space.get(), kCGImageAlphaPremultipliedLast));
    CGContextDrawImage(context.get(), CGRect{{0, 0}, {CGFloat(width), CGFloat(height)}}, image);
    CGContextFlush(context.get());
    return pixels;
}

objc::Id bitmapOf(CGImageRef image) {
    const std::size_t width = CGImageGetWidth(image), height = CGImageGetHeight(image);
    std::vector<uint8_t> pixels = pixelsOf(image, width, height);
    objc::Id allocated = objc::send<objc::Id>(objc::as_id(objc::lookUpClass("NSBitmapImageRep")), "alloc");
    objc::Id rep = objc::send<objc::Id>(
        allocated, "initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:hasAlpha:isPlanar:colorSpaceName:bytesPerRow:bitsPerPixel:",
        static_cast<unsigned char**>(nullptr), objc::NSInteger(width), objc::NSInteger(height), objc::NSInteger{8},
        objc::NSInteger{4}, objc::BOOL{1}, objc::BOOL{0}, AutoreleasedString("NSCalibratedRGBColorSpace"),
        objc::NSInteger(width * 4), objc::NSInteger{32});
    if (rep) std::memcpy(objc::send<unsigned char*>(rep, "bitmapData"), pixels.data(), pixels.size());
    return rep;
}

// A size of (0, 0) means the image's own size in pixels. No image, or one AppKit cannot hold, gives nil.
objc::Id initWithCGImageSize(objc::Id self, objc::Sel, CGImageRef image, Size size) noexcept {
    return guarded<objc::Id>("initWithCGImage:size:", nullptr, [&]() -> objc::Id {
        objc::Owned pending(self);
        if (!image || CGImageGetWidth(image) == 0) return nullptr;
        objc::Owned rep(bitmapOf(image));
        if (!rep.get()) return nullptr;
        if (size.width == 0 && size.height == 0) size = {double(CGImageGetWidth(image)), double(CGImageGetHeight(image))};
        objc::Id initialised = objc::send<objc::Id>(pending.take(), "initWithSize:", size);
        objc::send<void>(initialised, "addRepresentation:", rep.get());
        return initialised;
    });
}

[[gnu::constructor]] void addImageMethods() {
    add(objc::lookUpClass("NSImage"), "initWithCGImage:size:",
        objc::function_cast<objc::Imp>(&initWithCGImageSize), "@@:^v{_NSSize=dd}");
}

}  // namespace

}  // namespace gnustep
