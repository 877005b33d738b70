#pragma once
#include <cairo.h>

#include <memory>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/coregraphics/PixelFormat.h"

namespace coregraphics {

// The pixel buffer behind a bitmap context. Formats that are cairo's own are drawn in place; the others
// through a cairo shadow surface, copied from the buffer before each drawing call and back after it.
class Bitmap {
public:
    struct Release {
        CGBitmapContextReleaseDataCallback callback = nullptr;
        void* info = nullptr;
    };

    // None for a format the layer does not draw, a size outside 1-32767, rows shorter than a pixel row or
    // a buffer larger than 32-bit offsets reach.
    static std::unique_ptr<Bitmap> Make(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                        std::size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo info,
                                        Release release);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // The surface cairo draws on; the caller owns it.
    cairo_surface_t* MakeSurface();
    void SyncIn(cairo_surface_t* surface) const;
    void SyncOut(cairo_surface_t* surface) const;

    void* Data() const { return data_; }
    std::size_t Width() const { return width_; }
    std::size_t Height() const { return height_; }
    std::size_t BitsPerComponent() const { return 8; }
    std::size_t BitsPerPixel() const { return format_.BytesPerPixel() * 8; }
    std::size_t BytesPerRow() const { return bytesPerRow_; }
    CGColorSpaceRef Space() const { return space_.get(); }
    CGBitmapInfo Info() const { return info_; }

private:
    Bitmap(PixelFormat format) : format_(format) {}
    bool InPlace() const;

    PixelFormat format_;
    void* data_ = nullptr;
    std::vector<uint8_t> own_;
    std::size_t width_ = 0, height_ = 0, bytesPerRow_ = 0;
    CoreFoundation::Owned<CGColorSpaceRef> space_;
    CGBitmapInfo info_ = 0;
    Release release_;
};

}  // namespace coregraphics
