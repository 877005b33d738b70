#pragma once
// What the decoders hand the image classes: pictures read from a user's bytes by the well-kept libraries
// (libpng, libjpeg-turbo, giflib, libtiff, OpenJPEG) or the bounds-checked BMP reader, never by AppKit's own
// decoders, which cannot take damaged bytes. Plain C++: no Objective-C object is made here.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gnustep {

// One picture (a frame of a GIF, a page of a TIFF): samples meshed, rows from the top, no padding between
// rows, alpha last and straight (not premultiplied).
struct DecodedFrame {
    enum class Model { Grey, RGB, CMYK };
    std::size_t width = 0, height = 0;
    Model model = Model::RGB;
    bool alpha = false;
    int bitsPerSample = 8;          // 8, or 16 (native byte order) where the file holds 16
    std::vector<uint8_t> samples;   // width * height * samplesPerPixel() * bitsPerSample / 8 bytes
    double xDotsPerInch = 72, yDotsPerInch = 72;
    double delay = 0;               // seconds this frame shows (GIF), 0 where the file gives none

    int colours() const { return model == Model::Grey ? 1 : model == Model::RGB ? 3 : 4; }
    int samplesPerPixel() const { return colours() + (alpha ? 1 : 0); }
    std::size_t bytesPerRow() const { return width * static_cast<std::size_t>(samplesPerPixel() * bitsPerSample / 8); }
};

// Every frame or page of one file.
struct DecodedImage {
    std::string type;               // the file type as AppKit names it: "png", "jpeg", "gif", "tiff", "bmp", "jp2"
    std::vector<DecodedFrame> frames;
    int loopCount = 0;              // GIF: 0 for ever
    std::vector<uint8_t> exif;      // the EXIF block where the file has one (JPEG APP1)
};

// A picture that claims more than these fails before any room is made for it.
struct DecodeLimits {
    std::size_t maxSide = 1u << 15;
    std::size_t maxPixels = std::size_t{1} << 28;  // over all frames
    std::size_t maxFrames = 4096;

    bool Allows(std::size_t width, std::size_t height, std::size_t pixelsSoFar = 0) const {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
               width * height <= maxPixels - std::min(pixelsSoFar, maxPixels);
    }
};

// Room the caller gives for the samples of frame `index` once the decoder knows its layout (every field of
// `layout` but the samples is set): bytesPerRow() * height bytes that outlive the decoding, or null to keep
// the samples in the frame's own vector. A frame whose samples went into the room has an empty vector.
using FrameRoom = std::function<uint8_t*(std::size_t index, const DecodedFrame& layout)>;

// Where a decoder writes frame `index`'s samples: the caller's room where it gives some, else the frame's
// own vector, sized to hold them.
uint8_t* SamplesRoom(DecodedFrame& frame, std::size_t index, const FrameRoom& room);

// The format the bytes announce by their signature, or "" for none read here.
std::string DecodedTypeOf(const uint8_t* bytes, std::size_t length);

// The whole file decoded; nothing for bytes that are not a whole, valid picture of a format read here.
// Never throws, never exits, never reads outside [bytes, bytes + length).
// PNG and JPEG write their samples into the room where the caller gives some; the other formats fill the
// frames' vectors.
std::optional<DecodedImage> DecodeImage(const uint8_t* bytes, std::size_t length,
                                        const DecodeLimits& limits = DecodeLimits(), const FrameRoom& room = nullptr);

// One entry per format; DecodeImage picks by signature. Each returns nothing on any fault.
std::optional<DecodedImage> DecodePNG(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits);
std::optional<DecodedImage> DecodePNG(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits,
                                      const FrameRoom& room);
std::optional<DecodedImage> DecodeJPEG(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits);
std::optional<DecodedImage> DecodeJPEG(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits,
                                       const FrameRoom& room);
std::optional<DecodedImage> DecodeGIF(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits);
std::optional<DecodedImage> DecodeTIFF(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits);
std::optional<DecodedImage> DecodeBMP(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits);
std::optional<DecodedImage> DecodeJPEG2000(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits);

}  // namespace gnustep
