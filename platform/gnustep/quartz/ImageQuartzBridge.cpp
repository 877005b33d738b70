// Cocoa images made of Quartz images and back: AppKit lacks -[NSImage initWithCGImage:size:] and
// -[NSImage CGImageForProposedRect:context:hints:], so the bridge adds them as it loads, going through a bitmap
// representation of the image's pixels.
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/gnustep/appkit/NativeGeometry.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// The bitmap class makes its own of the image's pixels.
objc::Id bitmapOf(CGImageRef image) {
    objc::Id allocated = objc::send<objc::Id>(objc::as_id(objc::lookUpClass("NSBitmapImageRep")), "alloc");
    return objc::send<objc::Id>(allocated, "initWithCGImage:", static_cast<void*>(image));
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

// A bitmap representation's samples as a Quartz image of the same layout; nil for layouts Quartz lacks.
CGImageRef imageOfRepresentation(objc::Id rep) {
    auto samples = objc::send<objc::NSInteger>(rep, "samplesPerPixel");
    auto bitsPerSample = objc::send<objc::NSInteger>(rep, "bitsPerSample");
    bool alpha = objc::send<objc::BOOL>(rep, "hasAlpha");
    if (objc::send<objc::BOOL>(rep, "isPlanar") || bitsPerSample != 8 || samples < 1 || samples > 4) return nullptr;
    auto format = objc::send<objc::NSUInteger>(rep, "bitmapFormat");  // 1: alpha first, 2: not premultiplied
    uint32_t info = kCGImageAlphaNone;
    if (alpha) info = (format & 1) ? ((format & 2) ? kCGImageAlphaFirst : kCGImageAlphaPremultipliedFirst)
                                   : ((format & 2) ? kCGImageAlphaLast : kCGImageAlphaPremultipliedLast);
    auto width = static_cast<size_t>(objc::send<objc::NSInteger>(rep, "pixelsWide"));
    auto height = static_cast<size_t>(objc::send<objc::NSInteger>(rep, "pixelsHigh"));
    auto bytesPerRow = static_cast<size_t>(objc::send<objc::NSInteger>(rep, "bytesPerRow"));
    auto bytes = objc::send<const uint8_t*>(rep, "bitmapData");
    if (!bytes || width == 0 || height == 0) return nullptr;
    CoreFoundation::Owned<CFDataRef> data(CFDataCreate(nullptr, bytes, static_cast<CFIndex>(bytesPerRow * height)));
    CoreFoundation::Owned<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(data.get()));
    const char* spaceName = samples - (alpha ? 1 : 0) == 1 ? "kCGColorSpaceGenericGray" : "kCGColorSpaceGenericRGB";
    CoreFoundation::Owned<CFStringRef> name(CFStringCreateWithCString(nullptr, spaceName, kCFStringEncodingUTF8));
    CoreFoundation::Owned<CGColorSpaceRef> space(CGColorSpaceCreateWithName(name.get()));
    return CGImageCreate(width, height, 8, static_cast<size_t>(objc::send<objc::NSInteger>(rep, "bitsPerPixel")), bytesPerRow,
                         space.get(), info, provider.get(), nullptr, true, kCGRenderingIntentDefault);
}

// The image's first bitmap, or one AppKit renders of it; nil for an image with nothing to show (whose
// rendering the platform would never finish).
objc::Id bitmapOfImage(objc::Id image) {
    objc::Id reps = objc::send<objc::Id>(image, "representations");
    objc::NSUInteger count = objc::send<objc::NSUInteger>(reps, "count");
    if (count == 0) return nullptr;
    objc::ClassRef bitmapClass = objc::lookUpClass("NSBitmapImageRep");
    for (objc::NSUInteger i = 0; i < count; ++i) {
        objc::Id rep = objc::send<objc::Id>(reps, "objectAtIndex:", i);
        if (objc::send<objc::BOOL>(rep, "isKindOfClass:", objc::as_id(bitmapClass))) return rep;
    }
    objc::Id tiff = objc::send<objc::Id>(image, "TIFFRepresentation");
    return tiff ? objc::send<objc::Id>(objc::as_id(bitmapClass), "imageRepWithData:", tiff) : nullptr;
}

// The image's pixels drawn at the proposed size (its bitmap's own size when none is proposed), in cairo's
// pixel layout; the rectangle is written back with the size drawn. The image keeps the answer.
void* CGImageForProposedRect(objc::Id self, objc::Sel, Rect* proposed, objc::Id, objc::Id) noexcept {
    return guarded<void*>("CGImageForProposedRect:context:hints:", nullptr, [&]() -> void* {
        objc::Id rep = bitmapOfImage(self);
        CoreFoundation::Owned<CGImageRef> pixels(rep ? imageOfRepresentation(rep) : nullptr);
        if (!pixels.get()) return nullptr;
        double width = proposed ? std::round(proposed->size.width) : double(CGImageGetWidth(pixels.get()));
        double height = proposed ? std::round(proposed->size.height) : double(CGImageGetHeight(pixels.get()));
        if (width < 1 || height < 1) return nullptr;
        CoreFoundation::Owned<CGColorSpaceRef> space(CGColorSpaceCreateDeviceRGB());
        CoreFoundation::Owned<CGContextRef> context(CGBitmapContextCreate(
            nullptr, size_t(width), size_t(height), 8, size_t(width) * 4, space.get(),
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little));
        CGContextDrawImage(context.get(), CGRect{{0, 0}, {width, height}}, pixels.get());
        CoreFoundation::Owned<CGImageRef> drawn(CGBitmapContextCreateImage(context.get()));
        if (!drawn.get()) return nullptr;
        if (proposed) proposed->size = Size{width, height};
        KeptState::SetObject(self, "CGImage", objc::as_id(drawn.get()));
        return drawn.get();
    });
}

[[gnu::constructor]] void addImageMethods() {
    objc::ClassRef image = objc::lookUpClass("NSImage");
    KeptState::RegisterClass(image);
    add(image, "initWithCGImage:size:", objc::function_cast<objc::Imp>(&initWithCGImageSize), "@@:^v{_NSSize=dd}");
    add(image, "CGImageForProposedRect:context:hints:", objc::function_cast<objc::Imp>(&CGImageForProposedRect),
        "^v@:^{_NSRect={_NSPoint=dd}{_NSSize=dd}}@@");
}

}  // namespace

}  // namespace gnustep
