/*
 * Creates Quartz contexts that draw into a pixel buffer, reads their properties and copies their
 * pixels into images. Both creators go through makeContext, which has Bitmap::Make check the
 * arguments and then hands the bitmap and its cairo surface to a new Context. The getters find
 * that bitmap again through bitmapOf and read one value of it, so a context of another kind gives
 * zero or null.
 */
#include "platform/coregraphics/Context.h"
#include "platform/coregraphics/Image.h"
#include "platform/framework/Guarded.h"

using coregraphics::Bitmap;
using coregraphics::Context;
using framework::guarded;

namespace {

CGContextRef makeContext(void* data, size_t width, size_t height, size_t bitsPerComponent, size_t bytesPerRow,
                         CGColorSpaceRef space, uint32_t bitmapInfo, Bitmap::Release release) {
    auto bitmap = Bitmap::Make(data, width, height, bitsPerComponent, bytesPerRow, space, bitmapInfo, release);
    if (!bitmap) return nullptr;
    // The surface has to be made first: the next line moves the bitmap away, and a surface drawn
    // in place points into its buffer.
    cairo_surface_t* surface = bitmap->MakeSurface();
    return coregraphics::make<CGContextRef, Context>(surface, std::move(bitmap));
}

// Null for a handle that is no context and for a context without a bitmap. The pointer is borrowed
// from the context.
const Bitmap* bitmapOf(CGContextRef c) {
    Context* context = Context::Of(c);
    return context ? context->BitmapStore() : nullptr;
}

// The getters' one body: the value read, or the type's zero for anything but a bitmap context.
template <typename T>
T property(CGContextRef c, T (*read)(const Bitmap&)) {
    // Callers name T themselves, since a lambda converts to the function pointer only once T is
    // known; it can therefore capture nothing.
    return guarded(T{}, [&] {
        const Bitmap* bitmap = bitmapOf(c);
        return bitmap ? read(*bitmap) : T{};
    });
}

}  // namespace

extern "C" {

CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef space, uint32_t bitmapInfo) {
    return guarded(nullptr, [&]() -> CGContextRef {
        // The empty Release has no callback, so the buffer stays the caller's to free after the
        // context is gone.
        return makeContext(data, width, height, bitsPerComponent, bytesPerRow, space, bitmapInfo, {});
    });
}

CGContextRef CGBitmapContextCreateWithData(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                           size_t bytesPerRow, CGColorSpaceRef space, uint32_t bitmapInfo,
                                           CGBitmapContextReleaseDataCallback releaseCallback, void* releaseInfo) {
    return guarded(nullptr, [&]() -> CGContextRef {
        return makeContext(data, width, height, bitsPerComponent, bytesPerRow, space, bitmapInfo,
                           {releaseCallback, releaseInfo});
    });
}

// A snapshot: the image holds a copy of the pixels as they are now.
CGImageRef CGBitmapContextCreateImage(CGContextRef c) {
    return guarded(nullptr, [&]() -> CGImageRef {
        const Bitmap* bitmap = bitmapOf(c);
        if (!bitmap) return nullptr;
        // Drawing still pending must reach the buffer before its bytes are copied below.
        CGContextFlush(c);
        // Whole rows are copied, padding included, because the image is created with the same
        // bytes per row.
        CoreFoundation::Owned<CFDataRef> bytes(CFDataCreate(nullptr, static_cast<const uint8_t*>(bitmap->Data()),
                                                            static_cast<CFIndex>(bitmap->BytesPerRow() * bitmap->Height())));
        CoreFoundation::Owned<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(bytes.get()));
        return CGImageCreate(bitmap->Width(), bitmap->Height(), bitmap->BitsPerComponent(), bitmap->BitsPerPixel(),
                             bitmap->BytesPerRow(), bitmap->Space(), bitmap->Info(), provider.get(), nullptr, true,
                             kCGRenderingIntentDefault);
    });
}

void* CGBitmapContextGetData(CGContextRef c) {
    return property<void*>(c, [](const Bitmap& b) { return b.Data(); });
}

size_t CGBitmapContextGetWidth(CGContextRef c) {
    return property<size_t>(c, [](const Bitmap& b) { return b.Width(); });
}

size_t CGBitmapContextGetHeight(CGContextRef c) {
    return property<size_t>(c, [](const Bitmap& b) { return b.Height(); });
}

size_t CGBitmapContextGetBitsPerComponent(CGContextRef c) {
    return property<size_t>(c, [](const Bitmap& b) { return b.BitsPerComponent(); });
}

size_t CGBitmapContextGetBitsPerPixel(CGContextRef c) {
    return property<size_t>(c, [](const Bitmap& b) { return b.BitsPerPixel(); });
}

size_t CGBitmapContextGetBytesPerRow(CGContextRef c) {
    return property<size_t>(c, [](const Bitmap& b) { return b.BytesPerRow(); });
}

// The space still belongs to the context: no reference is added here for the caller.
CGColorSpaceRef CGBitmapContextGetColorSpace(CGContextRef c) {
    return property<CGColorSpaceRef>(c, [](const Bitmap& b) { return b.Space(); });
}

CGImageAlphaInfo CGBitmapContextGetAlphaInfo(CGContextRef c) {
    // For anything but a bitmap context the info is zero, which reads as kCGImageAlphaNone.
    return static_cast<CGImageAlphaInfo>(CGBitmapContextGetBitmapInfo(c) & kCGBitmapAlphaInfoMask);
}

CGBitmapInfo CGBitmapContextGetBitmapInfo(CGContextRef c) {
    return property<CGBitmapInfo>(c, [](const Bitmap& b) { return b.Info(); });
}

}  // extern "C"
