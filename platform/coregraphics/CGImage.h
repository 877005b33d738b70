/*
 * Declares the C interface for building images, deriving new ones from them and reading back their
 * properties. The pixel format travels in a single CGBitmapInfo: alpha placement in the low five
 * bits, the float flag in bit 8 and the byte order in bits 12 to 14. Callers combine these parts
 * with a bitwise or and take them apart with the masks.
 */
#pragma once
// Quartz images: pixels from a data provider in a described format, image masks, and images derived from
// them. Part of CoreGraphics.h, which includes it after its own types.

#ifdef __cplusplus
extern "C" {
#endif

// Masks and ordinary images share this type; CGImageIsMask tells them apart.
typedef struct __CGImage* CGImageRef;

// Numbered 0 to 7 by position and stored in the low bits of CGBitmapInfo, so inserting or
// reordering entries would change the meaning of existing values.
typedef enum CGImageAlphaInfo {
    kCGImageAlphaNone,
    kCGImageAlphaPremultipliedLast,
    kCGImageAlphaPremultipliedFirst,
    kCGImageAlphaLast,
    kCGImageAlphaFirst,
    kCGImageAlphaNoneSkipLast,
    kCGImageAlphaNoneSkipFirst,
    kCGImageAlphaOnly
} CGImageAlphaInfo;

// Plain constants rather than an enumeration, so that they combine with an alpha value without a cast.
typedef uint32_t CGBitmapInfo;
static const CGBitmapInfo kCGBitmapAlphaInfoMask = 0x1F;
static const CGBitmapInfo kCGBitmapFloatComponents = 1 << 8;
// The byte order is a number within this field, not a set of flags. 16Big is 3, which has the bits
// of both 16Little (1) and 32Little (2), so mask first and then compare for equality.
static const CGBitmapInfo kCGBitmapByteOrderMask = 0x7000;
static const CGBitmapInfo kCGBitmapByteOrderDefault = 0 << 12;
static const CGBitmapInfo kCGBitmapByteOrder16Little = 1 << 12;
static const CGBitmapInfo kCGBitmapByteOrder32Little = 2 << 12;
static const CGBitmapInfo kCGBitmapByteOrder16Big = 3 << 12;
static const CGBitmapInfo kCGBitmapByteOrder32Big = 4 << 12;

typedef enum CGColorRenderingIntent {
    kCGRenderingIntentDefault,
    kCGRenderingIntentAbsoluteColorimetric,
    kCGRenderingIntentRelativeColorimetric,
    kCGRenderingIntentPerceptual,
    kCGRenderingIntentSaturation
} CGColorRenderingIntent;

CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo,
                         CGDataProviderRef provider, const CGFloat* decode, bool shouldInterpolate,
                         CGColorRenderingIntent intent);
CGImageRef CGImageMaskCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                             size_t bytesPerRow, CGDataProviderRef provider, const CGFloat* decode,
                             bool shouldInterpolate);
CGImageRef CGImageCreateCopy(CGImageRef image);
// NULL for a mask, or when the space has a different number of components from the image.
CGImageRef CGImageCreateCopyWithColorSpace(CGImageRef image, CGColorSpaceRef space);
CGImageRef CGImageCreateWithMask(CGImageRef image, CGImageRef mask);
CGImageRef CGImageCreateWithMaskingColors(CGImageRef image, const CGFloat* components);
size_t CGImageGetWidth(CGImageRef image);
size_t CGImageGetHeight(CGImageRef image);
size_t CGImageGetBitsPerComponent(CGImageRef image);
size_t CGImageGetBitsPerPixel(CGImageRef image);
size_t CGImageGetBytesPerRow(CGImageRef image);
CGColorSpaceRef CGImageGetColorSpace(CGImageRef image);
CGImageAlphaInfo CGImageGetAlphaInfo(CGImageRef image);
CGBitmapInfo CGImageGetBitmapInfo(CGImageRef image);
CGDataProviderRef CGImageGetDataProvider(CGImageRef image);
bool CGImageIsMask(CGImageRef image);

#ifdef __cplusplus
}
#endif
