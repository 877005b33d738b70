/*
 * Makes a new image from a given one: a plain copy, or a copy redrawn into a pixel buffer and
 * dimmed byte by byte. The entry point checks its arguments and picks the change for each pixel;
 * the template draws the image, applies the change and wraps the buffer as an image. A failure
 * ends as paramErr with *outImage untouched.
 */
#include "platform/carbon/HIToolbox.h"

#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/framework/Guarded.h"

using framework::guarded;

namespace {

// The image redrawn as 32-bit premultiplied pixels, each byte then put through change.
template <typename Change>
CGImageRef redrawn(CGImageRef image, Change change) {
    const size_t width = CGImageGetWidth(image), height = CGImageGetHeight(image);
    std::vector<uint8_t> pixels(width * height * 4);
    CoreFoundation::Owned<CGColorSpaceRef> space(CGColorSpaceCreateDeviceRGB());
    // In memory this order is blue, green, red, alpha, so p[3] is the opacity in the changes
    // below.
    const uint32_t info = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;
    CoreFoundation::Owned<CGContextRef> context(
        CGBitmapContextCreate(pixels.data(), width, height, 8, width * 4, space.get(), info));
    if (!context.get()) return nullptr;
    CGContextDrawImage(context.get(), CGRect{{0, 0}, {CGFloat(width), CGFloat(height)}}, image);
    // Pending drawing must reach the buffer before the loop reads it.
    CGContextFlush(context.get());
    for (size_t i = 0; i < pixels.size(); i += 4) change(&pixels[i]);
    // CFDataCreate copies the pixels, so the image can outlive the vector.
    CoreFoundation::Owned<CFDataRef> bytes(CFDataCreate(nullptr, pixels.data(), static_cast<CFIndex>(pixels.size())));
    CoreFoundation::Owned<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(bytes.get()));
    return CGImageCreate(width, height, 8, 32, width * 4, space.get(), info, provider.get(), nullptr, true,
                         kCGRenderingIntentDefault);
}

}  // namespace

extern "C" OSStatus HICreateTransformedCGImage(CGImageRef inImage, OptionBits inTransform, CGImageRef* outImage) {
    return guarded(paramErr, [&]() -> OSStatus {
        if (!inImage || !outImage || CGImageGetWidth(inImage) == 0) return paramErr;
        CGImageRef made = nullptr;
        switch (inTransform) {
            case kHITransformNone: made = CGImageCreateCopy(inImage); break;
            // Premultiplied pixels: halving every byte halves the opacity and keeps the colour.
            case kHITransformDisabled: made = redrawn(inImage, [](uint8_t* p) { for (int i = 0; i < 4; ++i) p[i] /= 2; }); break;
            // Alpha, at index 3, stays: bytes 200, 100, 50, 255 become 100, 50, 25, 255.
            case kHITransformSelected: made = redrawn(inImage, [](uint8_t* p) { for (int i = 0; i < 3; ++i) p[i] /= 2; }); break;
            default: return paramErr;
        }
        if (!made) return paramErr;
        *outImage = made;
        return noErr;
    });
}
