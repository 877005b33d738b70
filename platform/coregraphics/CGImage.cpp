/*
 * Puts the C image calls on top of Image state objects held behind opaque references. The create
 * calls build or derive an Image and pass it to wrapped, which makes the reference that owns it.
 * The derived calls change the new copy before it is wrapped, so the source image is left as it
 * was. The getters go through property, which fetches the state and reads one value from it.
 */
#include "platform/coregraphics/Image.h"
#include "platform/framework/Guarded.h"

using coregraphics::Image;
using framework::guarded;

namespace {

// Ownership moves into the new reference. A null image becomes a null reference, so the result of
// Image::Make can be passed in unchecked.
CGImageRef wrapped(std::unique_ptr<Image> image) {
    if (!image) return nullptr;
    return static_cast<CGImageRef>(const_cast<void*>(coregraphics::QuartzObject::Make(Image::kTypeName, std::move(image))));
}

const Image* imageOf(CGImageRef image) { return coregraphics::stateOf<Image>(image); }

// The getters' one body: the value read, or the type's zero for anything but an image.
template <typename T>
T property(CGImageRef image, T (*read)(const Image&)) {
    return guarded(T{}, [&] {
        const Image* state = imageOf(image);
        return state ? read(*state) : T{};
    });
}

}  // namespace

extern "C" {

CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo,
                         CGDataProviderRef provider, const CGFloat* decode, bool shouldInterpolate,
                         CGColorRenderingIntent) {
    return guarded(nullptr, [&]() -> CGImageRef {
        Image::Layout layout{width, height, bitsPerComponent, bitsPerPixel, bytesPerRow, bitmapInfo};
        // The closing false marks an ordinary image; CGImageMaskCreate passes true and no colour
        // space.
        return wrapped(Image::Make(layout, space, provider, decode, shouldInterpolate, false));
    });
}

CGImageRef CGImageMaskCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                             size_t bytesPerRow, CGDataProviderRef provider, const CGFloat* decode,
                             bool shouldInterpolate) {
    return guarded(nullptr, [&]() -> CGImageRef {
        // A mask has no alpha or format argument. kCGImageAlphaNone is 0, so the info value also
        // says integer samples and default byte order.
        Image::Layout layout{width, height, bitsPerComponent, bitsPerPixel, bytesPerRow, kCGImageAlphaNone};
        return wrapped(Image::Make(layout, nullptr, provider, decode, shouldInterpolate, true));
    });
}

CGImageRef CGImageCreateCopy(CGImageRef image) {
    return guarded(nullptr, [&]() -> CGImageRef {
        const Image* state = imageOf(image);
        return state ? wrapped(state->Derived()) : nullptr;
    });
}

// Only a space of the same number of components can read the same samples.
CGImageRef CGImageCreateCopyWithColorSpace(CGImageRef image, CGColorSpaceRef space) {
    return guarded(nullptr, [&]() -> CGImageRef {
        const Image* state = imageOf(image);
        // The null test has to come first, since the later tests read the state. A three-component
        // image takes another three-component space, but not a one-component grey one.
        if (!state || state->IsMask() || CGColorSpaceGetNumberOfComponents(space) != state->ColorComponents()) return nullptr;
        auto copy = state->Derived();
        copy->SetSpace(space);
        return wrapped(std::move(copy));
    });
}

CGImageRef CGImageCreateWithMask(CGImageRef image, CGImageRef mask) {
    return guarded(nullptr, [&]() -> CGImageRef {
        const Image* state = imageOf(image);
        const Image* maskState = imageOf(mask);
        // Only the image being masked must not be a mask itself. The second argument may be a mask
        // or an ordinary image, as its state is checked for presence alone.
        if (!state || !maskState || state->IsMask()) return nullptr;
        auto masked = state->Derived();
        masked->SetMask(mask);
        return wrapped(std::move(masked));
    });
}

// One (minimum, maximum) pair per component of the image's space, in sample values.
CGImageRef CGImageCreateWithMaskingColors(CGImageRef image, const CGFloat* components) {
    return guarded(nullptr, [&]() -> CGImageRef {
        const Image* state = imageOf(image);
        if (!state || !components || state->IsMask() || state->ColorComponents() == 0) return nullptr;
        auto masked = state->Derived();
        // The array comes without a length, so it must hold two values per component: a
        // three-component image reads six. They are copied, and the caller may free the array
        // after the call.
        masked->SetMaskingColors(std::vector<CGFloat>(components, components + 2 * state->ColorComponents()));
        return wrapped(std::move(masked));
    });
}

size_t CGImageGetWidth(CGImageRef image) {
    return property<size_t>(image, [](const Image& i) { return i.Geometry().width; });
}

size_t CGImageGetHeight(CGImageRef image) {
    return property<size_t>(image, [](const Image& i) { return i.Geometry().height; });
}

size_t CGImageGetBitsPerComponent(CGImageRef image) {
    return property<size_t>(image, [](const Image& i) { return i.Geometry().bitsPerComponent; });
}

size_t CGImageGetBitsPerPixel(CGImageRef image) {
    return property<size_t>(image, [](const Image& i) { return i.Geometry().bitsPerPixel; });
}

size_t CGImageGetBytesPerRow(CGImageRef image) {
    return property<size_t>(image, [](const Image& i) { return i.Geometry().bytesPerRow; });
}

CGColorSpaceRef CGImageGetColorSpace(CGImageRef image) {
    return property<CGColorSpaceRef>(image, [](const Image& i) { return i.Space(); });
}

// Keeps the low five bits of the bitmap info. For example 0x2002, 32-bit little-endian with
// premultiplied alpha first, gives 2, kCGImageAlphaPremultipliedFirst. Anything but an image gives
// 0, which reads as kCGImageAlphaNone.
CGImageAlphaInfo CGImageGetAlphaInfo(CGImageRef image) {
    return static_cast<CGImageAlphaInfo>(CGImageGetBitmapInfo(image) & kCGBitmapAlphaInfoMask);
}

CGBitmapInfo CGImageGetBitmapInfo(CGImageRef image) {
    return property<CGBitmapInfo>(image, [](const Image& i) { return i.Geometry().info; });
}

// Nothing is retained here, so a caller that keeps the provider beyond the image must retain it.
CGDataProviderRef CGImageGetDataProvider(CGImageRef image) {
    return property<CGDataProviderRef>(image, [](const Image& i) { return i.Provider(); });
}

bool CGImageIsMask(CGImageRef image) {
    return property<bool>(image, [](const Image& i) { return i.IsMask(); });
}

}  // extern "C"
