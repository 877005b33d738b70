// Bitmap representations and Quartz images: AppKit lacks -[NSBitmapImageRep initWithCGImage:], -CGImage and
// -[NSImageRep CGImageForProposedRect:context:hints:], so the bridge adds them as it loads. Pixels cross as
// premultiplied 8-bit R G B A, the layer's native layout and AppKit's default one.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/KeptState.h"
#include "platform/gnustep/NativeGeometry.h"
#include "platform/gnustep/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using Pixels = std::vector<uint8_t>;

// AppKit's bitmap format flags.
constexpr objc::NSUInteger kAlphaFirst = 1, kAlphaNonpremultiplied = 2;

// What the samples of a representation mean, read once per conversion.
struct Layout {
    explicit Layout(objc::Id rep)
        : width(objc::send<objc::NSInteger>(rep, "pixelsWide")), height(objc::send<objc::NSInteger>(rep, "pixelsHigh")),
          samples(objc::send<objc::NSInteger>(rep, "samplesPerPixel")),
          maximum((objc::NSUInteger{1} << std::min<objc::NSInteger>(objc::send<objc::NSInteger>(rep, "bitsPerSample"), 16)) - 1),
          alpha(objc::send<objc::BOOL>(rep, "hasAlpha") & 1), format(objc::send<objc::NSUInteger>(rep, "bitmapFormat")),
          space(objc::toString(objc::send<objc::Id>(rep, "colorSpaceName")).ToUTF8()) {}

    objc::NSInteger width, height, samples;
    objc::NSUInteger maximum;
    bool alpha;
    objc::NSUInteger format;
    std::string space;

    objc::NSInteger colours() const { return samples - (alpha ? 1 : 0); }
    bool blackIsZero() const { return space.find("Black") == std::string::npos; }
};

uint8_t scaled(objc::NSUInteger sample, objc::NSUInteger maximum) {
    return maximum ? static_cast<uint8_t>(std::min(sample, maximum) * 255 / maximum) : 0;
}

// One pixel's samples, whatever the representation's layout, as premultiplied R G B A.
void toRGBA(const Layout& layout, const objc::NSUInteger* sample, uint8_t* rgba) {
    const bool alphaFirst = layout.alpha && (layout.format & kAlphaFirst);
    const objc::NSUInteger* colour = sample + (alphaFirst ? 1 : 0);
    const uint8_t alpha = layout.alpha ? scaled(sample[alphaFirst ? 0 : layout.colours()], layout.maximum) : 255;
    uint8_t c[4] = {};
    for (objc::NSInteger i = 0; i < std::min<objc::NSInteger>(layout.colours(), 4); ++i)
        c[i] = scaled(colour[i], layout.maximum);
    if (layout.colours() >= 4) {  // CMYK: ink takes away from white
        for (int i = 0; i < 3; ++i) rgba[i] = static_cast<uint8_t>((255 - c[i]) * (255 - c[3]) / 255);
    } else if (layout.colours() >= 3) {
        std::copy(c, c + 3, rgba);
    } else {
        std::fill(rgba, rgba + 3, layout.blackIsZero() ? c[0] : static_cast<uint8_t>(255 - c[0]));
    }
    // CMYK inks come out unpremultiplied whatever the format says.
    if ((layout.format & kAlphaNonpremultiplied) || layout.colours() >= 4)
        for (int i = 0; i < 3; ++i) rgba[i] = static_cast<uint8_t>(rgba[i] * alpha / 255);
    rgba[3] = alpha;
}

Pixels rgbaOf(objc::Id rep, const Layout& layout) {
    Pixels pixels(static_cast<std::size_t>(layout.width * layout.height * 4), 0);
    std::vector<objc::NSUInteger> sample(static_cast<std::size_t>(std::max<objc::NSInteger>(layout.samples, 1)));
    for (objc::NSInteger y = 0; y < layout.height; ++y)
        for (objc::NSInteger x = 0; x < layout.width; ++x) {
            objc::send<void>(rep, "getPixel:atX:y:", sample.data(), x, y);
            toRGBA(layout, sample.data(), &pixels[static_cast<std::size_t>((y * layout.width + x) * 4)]);
        }
    return pixels;
}

// A Quartz image of the representation's pixels as they are now; NULL for an empty one.
CGImageRef quartzImageOf(objc::Id rep) {
    Layout layout(rep);
    if (layout.width <= 0 || layout.height <= 0 || layout.samples <= 0) return nullptr;
    Pixels pixels = rgbaOf(rep, layout);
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
        objc::Owned pending(self);
        if (!image || CGImageGetWidth(image) == 0 || CGImageGetHeight(image) == 0) return nullptr;
        const std::size_t width = CGImageGetWidth(image), height = CGImageGetHeight(image);
        Pixels pixels = pixelsOf(image, width, height);
        objc::Id rep = objc::send<objc::Id>(
            pending.take(), "initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:hasAlpha:isPlanar:colorSpaceName:bytesPerRow:bitsPerPixel:",
            static_cast<unsigned char**>(nullptr), objc::NSInteger(width), objc::NSInteger(height), objc::NSInteger{8},
            objc::NSInteger{4}, objc::BOOL{1}, objc::BOOL{0}, objc::toNSString("NSCalibratedRGBColorSpace").get(),
            objc::NSInteger(width * 4), objc::NSInteger{32});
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
