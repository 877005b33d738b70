#pragma once
#include <memory>
#include <vector>

#include "wrappers/coregraphics/CGColorSpace.h"
#include "wrappers/coregraphics/CGContext.h"

namespace CoreGraphics {

class CGImage;

// A Quartz context drawing into a pixel buffer of its own. The buffer goes to Quartz with the context and is
// dropped when the native context is, so a context kept beyond the wrapper still draws into live memory.
class CGBitmapContext : public CGContext {
public:
    CGBitmapContext() = default;
    // Rows of (width × bitsPerComponent) ÷ 8 bytes, which suit one-component formats without alpha: Quartz
    // refuses rows too short for the format, leaving the wrapper without a context. A nil space stands for
    // generic RGB; the fourth argument is not read.
    CGBitmapContext(int32_t width, int32_t height, const framework::Ref<CGColorSpace>& space, int32_t unused,
                    int32_t bitsPerComponent, int32_t bitmapInfo);

    // The space as Quartz answers it (a wrapper of nil when it answers none); nil without a context.
    framework::Ref<CGColorSpace> ColorSpace() const;
    // A snapshot of the pixels drawn so far; nil without a context.
    framework::Ref<CGImage> CopyImage() const;

    int32_t AlphaInfo() const;
    int32_t BitmapInfo() const;
    int32_t BitsPerComponent() const;
    int32_t BitsPerPixel() const;
    int32_t BytesPerRow() const;
    int32_t Height() const;
    int32_t Width() const;

    framework::String ClassName() const override { return "CoreGraphics.CGBitmapContext"; }

private:
    std::shared_ptr<std::vector<uint8_t>> data_;  // the pixel buffer, shared with the native context
};

}  // namespace CoreGraphics
