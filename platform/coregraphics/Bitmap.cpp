/*
 * Checks a caller's description of a pixel buffer, builds the object that holds it, and gives
 * cairo a surface to draw on. Make does the checking, and the other methods rely on its limits
 * when they narrow sizes to int. A buffer whose layout cairo shares is drawn on directly, so its
 * pixels must outlive the surface. Any other goes through a separate surface, filled by SyncIn and
 * written back by SyncOut; both do nothing for a shared buffer.
 */
#include "platform/coregraphics/Bitmap.h"

#include <climits>

#include "platform/coregraphics/ColorSpace.h"
#include "platform/coregraphics/QuartzObject.h"

namespace coregraphics {

namespace {

constexpr std::size_t kMaxSide = 32767;

// Contexts draw premultiplied or opaque pixels only; RGB needs a fourth byte, grey none.
bool drawable(const PixelFormat& format) {
    CGImageAlphaInfo alpha = format.Alpha();
    if (alpha == kCGImageAlphaLast || alpha == kCGImageAlphaFirst) return false;
    return format.BytesPerPixel() == 4 || format.ColorComponents() == 1 || alpha == kCGImageAlphaOnly;
}

// RGB with premultiplied alpha gives 8 * (3 + 1) = 32 bits and plain grey 8 * (1 + 0) = 8. A
// skipped byte counts like alpha, because only kCGImageAlphaNone adds nothing.
std::size_t pixelBits(std::size_t components, CGBitmapInfo info) {
    auto alpha = static_cast<CGImageAlphaInfo>(info & kCGBitmapAlphaInfoMask);
    if (alpha == kCGImageAlphaOnly) return 8;
    return 8 * (components + (alpha == kCGImageAlphaNone ? 0 : 1));
}

}  // namespace

std::unique_ptr<Bitmap> Bitmap::Make(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                     std::size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo info,
                                     Release release) {
    const ColorSpace* model = stateOf<ColorSpace>(space);
    std::size_t components = model ? model->Components() : 0;
    auto format = PixelFormat::Of(bitsPerComponent, pixelBits(components, info), components, info);
    // A missing colour space is accepted for alpha-only pixels alone, which carry no colour.
    if (!format || !drawable(*format) || (!model && format->Alpha() != kCGImageAlphaOnly)) return nullptr;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    std::size_t row = width * format->BytesPerPixel();
    if (bytesPerRow == 0 && !data) bytesPerRow = row;
    // Dividing rather than multiplying keeps the test itself from overflowing: a height of 1000
    // allows at most 2147483 bytes a row.
    if (bytesPerRow < row || bytesPerRow > INT32_MAX / height) return nullptr;
    std::unique_ptr<Bitmap> bitmap(new Bitmap(*format));
    if (!data) {
        bitmap->own_.assign(bytesPerRow * height, 0);
        data = bitmap->own_.data();
    }
    bitmap->data_ = data;
    bitmap->width_ = width;
    bitmap->height_ = height;
    bitmap->bytesPerRow_ = bytesPerRow;
    // CFRetain gives the bitmap a reference of its own, and it must not be given null.
    bitmap->space_ = CoreFoundation::Owned<CGColorSpaceRef>(
        space ? static_cast<CGColorSpaceRef>(const_cast<void*>(CFRetain(space))) : nullptr);
    bitmap->info_ = info;
    bitmap->release_ = release;
    return bitmap;
}

Bitmap::~Bitmap() {
    // A filled own_ means the pixels are the bitmap's own, so the callback has nothing to release.
    if (release_.callback && own_.empty()) release_.callback(release_.info, data_);
}

// Cairo wants rows of a multiple of four bytes.
bool Bitmap::InPlace() const { return format_.IsCairoLayout() && bytesPerRow_ % 4 == 0; }

cairo_surface_t* Bitmap::MakeSurface() {
    auto width = static_cast<int>(width_), height = static_cast<int>(height_);
    if (InPlace())
        return cairo_image_surface_create_for_data(static_cast<unsigned char*>(data_), format_.CairoFormat(), width,
                                                   height, static_cast<int>(bytesPerRow_));
    cairo_surface_t* shadow = cairo_image_surface_create(format_.CairoFormat(), width, height);
    SyncIn(shadow);
    return shadow;
}

void Bitmap::SyncIn(cairo_surface_t* surface) const {
    if (InPlace()) return;
    // Cairo must finish pending drawing before its pixels are touched from outside, and be told
    // afterwards that they changed.
    cairo_surface_flush(surface);
    uint8_t* pixels = cairo_image_surface_get_data(surface);
    auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    for (std::size_t y = 0; y < height_; ++y)
        format_.RowToCairo(static_cast<const uint8_t*>(data_) + y * bytesPerRow_, pixels + y * stride, width_,
                           format_.CairoFormat());
    cairo_surface_mark_dirty(surface);
}

void Bitmap::SyncOut(cairo_surface_t* surface) const {
    if (InPlace()) return;
    cairo_surface_flush(surface);
    const uint8_t* pixels = cairo_image_surface_get_data(surface);
    auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    for (std::size_t y = 0; y < height_; ++y)
        format_.RowFromCairo(pixels + y * stride, static_cast<uint8_t*>(data_) + y * bytesPerRow_, width_,
                             format_.CairoFormat());
}

}  // namespace coregraphics
