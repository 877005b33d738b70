// PNG over libpng: its errors come back here through longjmp, never abort; the reader refuses to read past
// the data; a header claiming more than the limits fails before any row is made.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/images/DecodedImage.h"

namespace gnustep {

namespace {

struct Source {
    const uint8_t* bytes;
    std::size_t length, offset = 0;
};

void readFromSource(png_structp png, png_bytep out, png_size_t wanted) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->length - source->offset < wanted) png_error(png, "the data ends inside the picture");
    std::memcpy(out, source->bytes + source->offset, wanted);
    source->offset += wanted;
}

[[noreturn]] void failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void warned(png_structp, png_const_charp) {}

// libpng's read and info structures, destroyed together on every way out.
struct Reading {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &failed, &warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    ~Reading() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Every colour type and depth as grey or RGB of 8 or 16 bits, with alpha where the file has any (tRNS
// included).
void asEightBitSamples(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// 16-bit samples are read into the frame's own vector, to be made 8-bit there.
const FrameRoom kOwnVector;

double dotsPerInch(png_uint_32 perUnit, int unit) { return unit == PNG_RESOLUTION_METER && perUnit ? perUnit * 0.0254 : 72; }

// Reads the picture into the frame, or the caller's room where the file holds 8-bit samples; false once
// libpng has reported a fault (it jumps back here, so nothing between here and libpng may need a destructor:
// the row pointers are the caller's).
bool readInto(png_structp png, png_infop info, const DecodeLimits& limits, const FrameRoom& room,
              DecodedFrame& frame, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (!limits.Allows(width, height)) return false;
    asEightBitSamples(png, info);
    const int channels = png_get_channels(png, info);
    frame.width = width, frame.height = height;
    frame.model = channels >= 3 ? DecodedFrame::Model::RGB : DecodedFrame::Model::Grey;
    frame.alpha = channels == 2 || channels == 4;
    frame.bitsPerSample = png_get_bit_depth(png, info);
    if (png_get_rowbytes(png, info) != frame.bytesPerRow()) return false;
    png_uint_32 xPerUnit = 0, yPerUnit = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    if (png_get_pHYs(png, info, &xPerUnit, &yPerUnit, &unit))
        frame.xDotsPerInch = dotsPerInch(xPerUnit, unit), frame.yDotsPerInch = dotsPerInch(yPerUnit, unit);
    uint8_t* samples = SamplesRoom(frame, 0, frame.bitsPerSample == 8 ? room : kOwnVector);
    rows.resize(height);
    for (std::size_t y = 0; y < height; ++y) rows[y] = samples + y * frame.bytesPerRow();
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

// 16-bit samples (big-endian in the file) become 8-bit ones rounded as ImageMagick rounds them, which is
// what the image classes have always answered for PNG.
void toEightBits(DecodedFrame& frame) {
    if (frame.bitsPerSample != 16) return;
    const std::size_t count = frame.samples.size() / 2;
    for (std::size_t i = 0; i < count; ++i)
        frame.samples[i] = static_cast<uint8_t>(((frame.samples[2 * i] << 8 | frame.samples[2 * i + 1]) + 128) / 257);
    frame.samples.resize(count);
    frame.bitsPerSample = 8;
}

}  // namespace

std::optional<DecodedImage> DecodePNG(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits) {
    return DecodePNG(bytes, length, limits, nullptr);
}

std::optional<DecodedImage> DecodePNG(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits,
                                      const FrameRoom& room) {
    Reading reading;
    if (!reading.info) return std::nullopt;
    Source source{bytes, length};
    png_set_read_fn(reading.png, &source, &readFromSource);
    DecodedImage image;
    image.type = "png";
    image.frames.emplace_back();
    std::vector<png_bytep> rows;
    if (!readInto(reading.png, reading.info, limits, room, image.frames.front(), rows)) return std::nullopt;
    toEightBits(image.frames.front());
    return image;
}

}  // namespace gnustep
