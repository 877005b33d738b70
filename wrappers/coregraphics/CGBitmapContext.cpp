/*
 * Creates a Quartz bitmap context over a pixel buffer allocated here, and answers its properties
 * by asking Quartz. The buffer has two holders, the wrapper's data_ and a heap-allocated share
 * passed to Quartz, and lives until both are gone. That share is deleted by dropBuffer when Quartz
 * releases the data, or by the constructor when no context was made.
 */
#include "wrappers/coregraphics/CGBitmapContext.h"

#include <cstdint>

#include "wrappers/coregraphics/CGImage.h"
#include "wrappers/coregraphics/QuartzFunction.h"

// One name supplies both the signature and the lookup string, so the two cannot drift apart.
#define QUARTZ(function) QuartzFunction<decltype(::function)>(#function)

namespace CoreGraphics {

namespace {

// The native context's share of the buffer, dropped when Quartz lets go of it.
void dropBuffer(void* info, void*) { delete static_cast<std::shared_ptr<std::vector<uint8_t>>*>(info); }

}  // namespace

CGBitmapContext::CGBitmapContext(int32_t width, int32_t height, const framework::Ref<CGColorSpace>& space, int32_t,
                                 int32_t bitsPerComponent, int32_t bitmapInfo) {
    framework::Ref<CGColorSpace> used = space ? space : CGColorSpace::CreateWithName("kCGColorSpaceGenericRGB");
    // The product is formed in 64 bits because it can pass the 32-bit range before the division:
    // 100,000,000 × 32 is 3,200,000,000, yet the row is 400,000,000 bytes.
    int32_t bytesPerRow = static_cast<int32_t>((int64_t{width} * bitsPerComponent) / 8);
    // Also reckoned in 64 bits, so that 50,000 rows of 50,000 bytes show as 2,500,000,000 and are
    // turned away by the test below instead of wrapping round.
    int64_t size = int64_t{height} * bytesPerRow;
    // Negative sizes and buffers past 32-bit offsets give no context.
    if (width < 0 || height < 0 || bytesPerRow < 0 || size > INT32_MAX) return;
    // The vector starts zero-filled, so drawing begins on cleared pixels.
    data_ = std::make_shared<std::vector<uint8_t>>(static_cast<std::size_t>(size));
    auto create = QUARTZ(CGBitmapContextCreateWithData);
    // The release callback receives only an untyped pointer, so the share needs a heap object of
    // its own.
    auto* share = new std::shared_ptr<std::vector<uint8_t>>(data_);
    auto spaceRef = used ? static_cast<CGColorSpaceRef>(const_cast<void*>(used->Reference())) : nullptr;
    CGContextRef context = create(data_->data(), static_cast<size_t>(width), static_cast<size_t>(height),
                                  static_cast<size_t>(bitsPerComponent), static_cast<size_t>(bytesPerRow), spaceRef,
                                  static_cast<uint32_t>(bitmapInfo), &dropBuffer, share);
    if (!context) delete share;  // Quartz made nothing, so it will never call back
    Constructor(context, true);
}

framework::Ref<CGColorSpace> CGBitmapContext::ColorSpace() const {
    if (IsNULL()) return nullptr;
    // Quartz only lends this space, hence false; CopyImage receives a new image and passes true.
    return framework::New<CGColorSpace>(QUARTZ(CGBitmapContextGetColorSpace)(ref()), false);
}

framework::Ref<CGImage> CGBitmapContext::CopyImage() const {
    if (IsNULL()) return nullptr;
    return framework::New<CGImage>(QUARTZ(CGBitmapContextCreateImage)(ref()), true);
}

int32_t CGBitmapContext::AlphaInfo() const {
    // 0 is also Quartz's value for a format without alpha, so IsNULL is what tells a missing
    // context apart.
    return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGBitmapContextGetAlphaInfo)(ref()));
}

int32_t CGBitmapContext::BitmapInfo() const {
    return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGBitmapContextGetBitmapInfo)(ref()));
}

int32_t CGBitmapContext::BitsPerComponent() const {
    return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGBitmapContextGetBitsPerComponent)(ref()));
}

int32_t CGBitmapContext::BitsPerPixel() const {
    return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGBitmapContextGetBitsPerPixel)(ref()));
}

int32_t CGBitmapContext::BytesPerRow() const {
    return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGBitmapContextGetBytesPerRow)(ref()));
}

int32_t CGBitmapContext::Height() const {
    return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGBitmapContextGetHeight)(ref()));
}

int32_t CGBitmapContext::Width() const {
    return IsNULL() ? 0 : static_cast<int32_t>(QUARTZ(CGBitmapContextGetWidth)(ref()));
}

}  // namespace CoreGraphics
