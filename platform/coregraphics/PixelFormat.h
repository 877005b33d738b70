#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/coregraphics/CoreGraphics.h"

namespace coregraphics {

// How pixels of 8-bit components lie in memory (grey or RGB, alpha first, last, skipped or alone, in either byte
// order), and their conversion to and from cairo's 32-bit premultiplied pixels in native byte order.
class PixelFormat {
public:
    // The format of that description; none for what the layer does not read (other component sizes, 16-bit
    // grey-alpha, a pixel size that does not fit the components).
    static std::optional<PixelFormat> Of(std::size_t bitsPerComponent, std::size_t bitsPerPixel,
                                         std::size_t colorComponents, CGBitmapInfo info);

    std::size_t BytesPerPixel() const { return bytesPerPixel_; }
    std::size_t ColorComponents() const { return colors_; }
    CGImageAlphaInfo Alpha() const { return alpha_; }
    bool HasAlpha() const;
    // The cairo format a context of this format draws in, and whether memory in this format is that format's.
    cairo_format_t CairoFormat() const;
    bool IsCairoLayout() const;

    // One row converted into cairo's pixels (of CairoFormat() for a context, ARGB32 for an image) and back.
    void RowToCairo(const uint8_t* from, uint8_t* to, std::size_t width, cairo_format_t target) const;
    void RowFromCairo(const uint8_t* from, uint8_t* to, std::size_t width, cairo_format_t source) const;

private:
    struct Channels {
        uint8_t a, r, g, b;  // premultiplied
    };
    Channels Read(const uint8_t* pixel) const;
    void Write(Channels value, uint8_t* pixel) const;
    // The memory offset of the logical byte i, the byte order applied.
    std::size_t ByteAt(std::size_t logical) const;

    std::size_t bytesPerPixel_ = 4;
    std::size_t colors_ = 3;
    CGImageAlphaInfo alpha_ = kCGImageAlphaPremultipliedFirst;
    bool littleEndian_ = false;
};

}  // namespace coregraphics
