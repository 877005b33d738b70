/*
 * Converts rows of 8-bit grey, RGB or alpha-only pixels to and from cairo's pixels. Of checks a
 * description and fixes the byte counts by which the other methods index a pixel. Both row
 * conversions pass each pixel through premultiplied Channels: Read multiplies straight colours by
 * their alpha, and Write divides it out again for a format that stores them straight.
 */
#include "platform/coregraphics/PixelFormat.h"

#include <algorithm>
#include <cstring>

namespace coregraphics {

namespace {

bool alphaFirst(CGImageAlphaInfo alpha) {
    return alpha == kCGImageAlphaPremultipliedFirst || alpha == kCGImageAlphaFirst ||
           alpha == kCGImageAlphaNoneSkipFirst || alpha == kCGImageAlphaOnly;
}

// True as well for no alpha and for a skipped one: those pixels count as opaque, so their colours
// need no scaling.
bool premultiplied(CGImageAlphaInfo alpha) { return alpha != kCGImageAlphaLast && alpha != kCGImageAlphaFirst; }

uint8_t scaled(unsigned value, unsigned alpha) { return static_cast<uint8_t>((value * alpha + 127) / 255); }

// Rounding can cost a step on a round trip: 200 at alpha 128 is scaled to 100 and comes back as
// 199. The cap at 255 covers a colour larger than its alpha, and alpha 0 gives 0 instead of a
// division by zero.
uint8_t unscaled(unsigned value, unsigned alpha) {
    return alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (value * 255 + alpha / 2) / alpha));
}

uint32_t loadWord(const uint8_t* from) {
    uint32_t word;
    std::memcpy(&word, from, sizeof word);
    return word;
}

}  // namespace

std::optional<PixelFormat> PixelFormat::Of(std::size_t bitsPerComponent, std::size_t bitsPerPixel,
                                           std::size_t colorComponents, CGBitmapInfo info) {
    auto alpha = static_cast<CGImageAlphaInfo>(info & kCGBitmapAlphaInfoMask);
    if (bitsPerComponent != 8 || (info & kCGBitmapFloatComponents) || alpha > kCGImageAlphaOnly) return std::nullopt;
    PixelFormat format;
    format.alpha_ = alpha;
    format.colors_ = alpha == kCGImageAlphaOnly ? 0 : colorComponents;
    if (format.colors_ != 1 && format.colors_ != 3 && alpha != kCGImageAlphaOnly) return std::nullopt;
    // A skipped alpha still takes its byte, so RGB is 24 bits with kCGImageAlphaNone and 32 with
    // any other colour layout; alpha alone is one byte.
    format.bytesPerPixel_ = format.colors_ + (alpha == kCGImageAlphaNone ? 0 : 1);
    if (bitsPerPixel != format.bytesPerPixel_ * 8 || format.bytesPerPixel_ == 2) return std::nullopt;
    CGBitmapInfo order = info & kCGBitmapByteOrderMask;
    // Only four-byte pixels are reversed; the smaller ones keep their bytes in logical order.
    format.littleEndian_ = (order == kCGBitmapByteOrder32Little && bitsPerPixel == 32);
    return format;
}

bool PixelFormat::HasAlpha() const {
    return alpha_ != kCGImageAlphaNone && alpha_ != kCGImageAlphaNoneSkipFirst && alpha_ != kCGImageAlphaNoneSkipLast;
}

cairo_format_t PixelFormat::CairoFormat() const {
    if (alpha_ == kCGImageAlphaOnly) return CAIRO_FORMAT_A8;
    return HasAlpha() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
}

// Cairo's 32-bit pixels are native words, alpha in the top byte: on this little-endian platform, B G R A.
bool PixelFormat::IsCairoLayout() const {
    if (alpha_ == kCGImageAlphaOnly) return true;
    return colors_ == 3 && littleEndian_ &&
           (alpha_ == kCGImageAlphaPremultipliedFirst || alpha_ == kCGImageAlphaNoneSkipFirst);
}

std::size_t PixelFormat::ByteAt(std::size_t logical) const {
    // For a little-endian pixel with alpha first, logical A R G B 0 to 3 lies at offsets 3 to 0,
    // which is B G R A in memory.
    return littleEndian_ ? bytesPerPixel_ - 1 - logical : logical;
}

PixelFormat::Channels PixelFormat::Read(const uint8_t* pixel) const {
    // The logical index of the first colour: 1 when an alpha or skipped byte leads, else 0, with
    // that byte, if there is one, after the colours.
    std::size_t first = alphaFirst(alpha_) && bytesPerPixel_ > colors_ ? 1 : 0;
    unsigned a = 255;
    if (HasAlpha()) a = pixel[ByteAt(first ? 0 : colors_)];
    if (colors_ == 0) return {static_cast<uint8_t>(a), 0, 0, 0};
    unsigned r = pixel[ByteAt(first)], g = r, b = r;
    if (colors_ == 3) g = pixel[ByteAt(first + 1)], b = pixel[ByteAt(first + 2)];
    if (!premultiplied(alpha_)) r = scaled(r, a), g = scaled(g, a), b = scaled(b, a);
    return {static_cast<uint8_t>(a), static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

void PixelFormat::Write(Channels value, uint8_t* pixel) const {
    std::size_t first = alphaFirst(alpha_) && bytesPerPixel_ > colors_ ? 1 : 0;
    if (bytesPerPixel_ > colors_) pixel[ByteAt(first ? 0 : colors_)] = HasAlpha() ? value.a : 255;
    unsigned r = value.r, g = value.g, b = value.b;
    if (!premultiplied(alpha_)) r = unscaled(r, value.a), g = unscaled(g, value.a), b = unscaled(b, value.a);
    // The weights add up to 256, so equal channels come back unchanged: 255 in all three gives
    // 65408 >> 8 = 255.
    if (colors_ == 1) pixel[ByteAt(first)] = static_cast<uint8_t>((77 * r + 150 * g + 29 * b + 128) >> 8);
    if (colors_ == 3) {
        pixel[ByteAt(first)] = static_cast<uint8_t>(r);
        pixel[ByteAt(first + 1)] = static_cast<uint8_t>(g);
        pixel[ByteAt(first + 2)] = static_cast<uint8_t>(b);
    }
}

void PixelFormat::RowToCairo(const uint8_t* from, uint8_t* to, std::size_t width, cairo_format_t target) const {
    for (std::size_t x = 0; x < width; ++x, from += bytesPerPixel_) {
        Channels value = Read(from);
        if (target == CAIRO_FORMAT_A8) {
            to[x] = value.a;
            continue;
        }
        uint32_t alpha = target == CAIRO_FORMAT_RGB24 ? 255u : value.a;
        uint32_t word = alpha << 24 | uint32_t{value.r} << 16 | uint32_t{value.g} << 8 | value.b;
        // Copied as bytes, so the row need not be aligned for 32-bit words.
        std::memcpy(to + 4 * x, &word, sizeof word);
    }
}

void PixelFormat::RowFromCairo(const uint8_t* from, uint8_t* to, std::size_t width, cairo_format_t source) const {
    for (std::size_t x = 0; x < width; ++x, to += bytesPerPixel_) {
        if (source == CAIRO_FORMAT_A8) {
            Write({from[x], 0, 0, 0}, to);
            continue;
        }
        uint32_t word = loadWord(from + 4 * x);
        // The top byte of an RGB24 word is unused in cairo and may hold anything, so it is not
        // read as alpha.
        uint8_t alpha = source == CAIRO_FORMAT_RGB24 ? 255 : static_cast<uint8_t>(word >> 24);
        Write({alpha, static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)}, to);
    }
}

}  // namespace coregraphics
