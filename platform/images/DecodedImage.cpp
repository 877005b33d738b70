/*
 * Chooses a decoder by the bytes' opening signature and gives nothing when none matches or the
 * decoder throws. Decoders that accept a room can ask SamplesRoom where to write; the rest are
 * called without it.
 */
#include "platform/images/DecodedImage.h"

#include <cstring>

namespace gnustep {

namespace {

bool startsWith(const uint8_t* bytes, std::size_t length, const char* signature, std::size_t size) {
    return length >= size && std::memcmp(bytes, signature, size) == 0;
}

struct Signature {
    const char* bytes;
    // Stored because some signatures hold zero bytes: strlen would stop at 2 in the four bytes of
    // MM\0*.
    std::size_t size;
    const char* type;
};

// The JP2 box signature and the bare codestream's start-of-codestream and size markers read as one format.
constexpr Signature kSignatures[] = {
    {"\x89PNG\r\n\x1a\n", 8, "png"},
    {"\xff\xd8\xff", 3, "jpeg"},
    {"GIF87a", 6, "gif"},
    {"GIF89a", 6, "gif"},
    {"II*\0", 4, "tiff"},
    {"MM\0*", 4, "tiff"},
    {"BM", 2, "bmp"},
    {"\0\0\0\x0cjP  \r\n\x87\n", 12, "jp2"},
    {"\xff\x4f\xff\x51", 4, "jp2"},
};

}  // namespace

std::string DecodedTypeOf(const uint8_t* bytes, std::size_t length) {
    if (!bytes) return "";
    // No signature is the beginning of another, so the table's order does not affect the answer.
    for (const Signature& signature : kSignatures)
        if (startsWith(bytes, length, signature.bytes, signature.size)) return signature.type;
    return "";
}

uint8_t* SamplesRoom(DecodedFrame& frame, std::size_t index, const FrameRoom& room) {
    // An empty function is tested first because calling it would throw std::bad_function_call.
    if (uint8_t* given = room ? room(index, frame) : nullptr) return given;
    // The size follows from the layout fields, so they must be set by now: 10 by 2 RGB with alpha
    // at 8 bits takes 40 * 2 = 80 bytes.
    frame.samples.resize(frame.bytesPerRow() * frame.height);
    return frame.samples.data();
}

std::optional<DecodedImage> DecodeImage(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits,
                                        const FrameRoom& room) {
    const std::string type = DecodedTypeOf(bytes, length);
    try {
        if (type == "png") return DecodePNG(bytes, length, limits, room);
        if (type == "jpeg") return DecodeJPEG(bytes, length, limits, room);
        if (type == "gif") return DecodeGIF(bytes, length, limits);
        if (type == "tiff") return DecodeTIFF(bytes, length, limits);
        if (type == "bmp") return DecodeBMP(bytes, length, limits);
        if (type == "jp2") return DecodeJPEG2000(bytes, length, limits);
    } catch (...) {
        // Out of memory, or any other fault of a decoder: the bytes give no picture.
    }
    return std::nullopt;
}

}  // namespace gnustep
