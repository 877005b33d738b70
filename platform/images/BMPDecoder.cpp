// BMP read by a reader of our own: every offset and length is checked against the bytes before it is used,
// and every write of a run-length escape is checked against the picture.
#include <algorithm>
#include <array>
#include <bit>

#include "platform/images/ByteSource.h"
#include "platform/images/DecodedImage.h"
#include "platform/images/FrameAlpha.h"

namespace gnustep {

namespace {

enum Compression : uint32_t { kRGB = 0, kRLE8 = 1, kRLE4 = 2, kBitfields = 3, kAlphaBitfields = 6 };
constexpr std::size_t kFileHeader = 14;

// One colour of a pixel by its mask, scaled to 8 bits; a channel without a mask reads as none.
struct Channel {
    uint32_t mask = 0;
    uint8_t Of(uint32_t pixel) const {
        if (!mask) return 0;
        const uint32_t shift = static_cast<uint32_t>(std::countr_zero(mask)), most = mask >> shift;
        const uint64_t value = (pixel & mask) >> shift;
        return static_cast<uint8_t>((value * 255 + most / 2) / most);
    }
};

struct Header {
    std::size_t width = 0, height = 0;
    bool topDown = false;
    unsigned bits = 0;
    uint32_t compression = kRGB;
    std::array<Channel, 4> channels;  // red, green, blue, alpha
    std::array<std::array<uint8_t, 3>, 256> palette{};
    std::size_t colours = 0;
    std::size_t dataOffset = 0;
    bool alphaIfAny = false;
    double xDotsPerInch = 72, yDotsPerInch = 72;
};

bool validDepth(unsigned bits, uint32_t compression) {
    switch (compression) {
    case kRGB: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kRLE8: return bits == 8;
    case kRLE4: return bits == 4;
    case kBitfields:
    case kAlphaBitfields: return bits == 16 || bits == 32;
    default: return false;
    }
}

double dotsPerInch(uint32_t perMetre) {
    const auto value = static_cast<int32_t>(perMetre);
    return value > 0 ? value * 0.0254 : 72;
}

// The masks: the header's own for bit fields (after a short header they follow it), else the fixed layout.
bool readMasks(const ByteSource& source, uint32_t headerSize, Header& header, std::size_t& paletteOffset) {
    if (header.compression == kBitfields || header.compression == kAlphaBitfields) {
        const std::size_t count = header.compression == kAlphaBitfields || headerSize >= 56 ? 4 : 3;
        for (std::size_t i = 0; i < count; ++i) {
            auto mask = source.U32(kFileHeader + 40 + 4 * i);
            if (!mask) return false;
            header.channels[i].mask = *mask;
        }
        if (headerSize < 52) paletteOffset += 4 * count;
        return true;
    }
    if (header.bits == 16) header.channels = {Channel{0x7C00}, Channel{0x03E0}, Channel{0x001F}, Channel{}};
    if (header.bits == 24 || header.bits == 32) header.channels = {Channel{0xFF0000}, Channel{0xFF00}, Channel{0xFF}, Channel{}};
    // The fourth byte of a plain 32-bit pixel is alpha where any pixel sets it (writers leave it zero otherwise).
    header.alphaIfAny = header.bits == 32 && headerSize == 40;
    if (header.alphaIfAny) header.channels[3].mask = 0xFF000000;
    return true;
}

bool readPalette(const ByteSource& source, std::size_t offset, std::size_t entrySize, uint32_t used, Header& header) {
    if (header.bits > 8) return true;
    const std::size_t most = std::size_t{1} << header.bits;
    header.colours = used == 0 || used > most ? most : used;
    if (!source.Holds(offset, header.colours * entrySize)) return false;
    for (std::size_t i = 0; i < header.colours; ++i) {
        const uint8_t* entry = source.At(offset + i * entrySize);
        header.palette[i] = {entry[2], entry[1], entry[0]};
    }
    return true;
}

std::optional<Header> readHeader(const ByteSource& source) {
    const auto offset = source.U32(10), headerSize = source.U32(kFileHeader);
    if (source.Length() < 2 || *source.At(0) != 'B' || *source.At(1) != 'M' || !offset || !headerSize) return std::nullopt;
    Header header;
    header.dataOffset = *offset;
    std::size_t entrySize = 4;
    uint32_t used = 0;
    if (*headerSize == 12) {
        const auto width = source.U16(18), height = source.U16(20), bits = source.U16(24);
        if (!bits) return std::nullopt;
        header.width = *width, header.height = *height, header.bits = *bits;
        entrySize = 3;
    } else if (*headerSize >= 40 && *headerSize <= 124 && source.Holds(kFileHeader, *headerSize)) {
        const auto width = static_cast<int32_t>(*source.U32(18)), height = static_cast<int32_t>(*source.U32(22));
        if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
        header.width = static_cast<std::size_t>(width);
        header.topDown = height < 0;
        header.height = static_cast<std::size_t>(height < 0 ? -height : height);
        header.bits = *source.U16(28);
        header.compression = *source.U32(30);
        header.xDotsPerInch = dotsPerInch(*source.U32(38)), header.yDotsPerInch = dotsPerInch(*source.U32(42));
        used = *source.U32(46);
    } else {
        return std::nullopt;
    }
    std::size_t paletteOffset = kFileHeader + *headerSize;
    if (!validDepth(header.bits, header.compression) || (header.topDown && header.compression != kRGB) ||
        !readMasks(source, *headerSize, header, paletteOffset) || !readPalette(source, paletteOffset, entrySize, used, header))
        return std::nullopt;
    return header;
}

// The picture being filled: rows from the top, red, green, blue and alpha when the file has it.
struct Canvas {
    const Header& header;
    DecodedFrame frame;

    explicit Canvas(const Header& read) : header(read) {
        frame.width = header.width, frame.height = header.height;
        frame.alpha = header.channels[3].mask != 0;
        frame.xDotsPerInch = header.xDotsPerInch, frame.yDotsPerInch = header.yDotsPerInch;
        frame.samples.resize(frame.bytesPerRow() * frame.height);
    }
    // The row of the file's row-th row: the file counts from the bottom unless it says otherwise.
    uint8_t* Pixel(std::size_t x, std::size_t row) {
        const std::size_t y = header.topDown ? row : header.height - 1 - row;
        return &frame.samples[y * frame.bytesPerRow() + x * static_cast<std::size_t>(frame.samplesPerPixel())];
    }
    void PutIndex(std::size_t x, std::size_t row, std::size_t index) {
        const auto& colour = header.palette[index < header.colours ? index : 0];
        std::copy(colour.begin(), colour.end(), Pixel(x, row));
    }
    void PutPixel(std::size_t x, std::size_t row, uint32_t pixel) {
        uint8_t* at = Pixel(x, row);
        for (int c = 0; c < frame.samplesPerPixel(); ++c) at[c] = header.channels[c].Of(pixel);
    }
};

uint64_t strideOf(const Header& header) { return (uint64_t{header.width} * header.bits + 31) / 32 * 4; }

// Checked before room is made for the picture: rows are whole up to the last one's padding.
bool rowsWithin(const ByteSource& source, const Header& header) {
    if (header.compression == kRLE8 || header.compression == kRLE4) return true;
    return source.Holds(header.dataOffset, strideOf(header) * (header.height - 1) + (uint64_t{header.width} * header.bits + 7) / 8);
}

void readUncompressed(const ByteSource& source, Canvas& canvas) {
    const Header& header = canvas.header;
    const uint64_t stride = strideOf(header);
    for (std::size_t row = 0; row < header.height; ++row) {
        const uint8_t* line = source.At(header.dataOffset + row * stride);
        for (std::size_t x = 0; x < header.width; ++x) {
            if (header.bits <= 8) {
                const std::size_t bit = x * header.bits, index = line[bit / 8] >> (8 - header.bits - bit % 8) & ((1u << header.bits) - 1);
                canvas.PutIndex(x, row, index);
            } else {
                const uint8_t* p = line + x * header.bits / 8;
                uint32_t pixel = p[0] | uint32_t{p[1]} << 8;
                if (header.bits >= 24) pixel |= uint32_t{p[2]} << 16;
                if (header.bits == 32) pixel |= uint32_t{p[3]} << 24;
                canvas.PutPixel(x, row, pixel);
            }
        }
    }
}

// Runs of one index (two alternating for four bits), absolute runs padded to a word, and escapes that end a
// line, end the picture or move ahead; a pixel no run reaches keeps the palette's first colour.
bool readRunLength(const ByteSource& source, Canvas& canvas) {
    const Header& header = canvas.header;
    const bool four = header.compression == kRLE4;
    std::vector<uint8_t> indices(header.width * header.height, 0);
    std::size_t x = 0, row = 0, at = header.dataOffset;
    auto put = [&](std::size_t index) {
        if (x < header.width && row < header.height) indices[row * header.width + x] = static_cast<uint8_t>(index);
        ++x;
    };
    for (;;) {
        if (row >= header.height) break;
        if (!source.Holds(at, 2)) return false;
        const uint8_t count = *source.At(at), value = *source.At(at + 1);
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i) put(four ? (i % 2 ? value & 0xF : value >> 4) : value);
        } else if (value == 0) {
            x = 0, ++row;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (!source.Holds(at, 2)) return false;
            x += *source.At(at), row += *source.At(at + 1);
            at += 2;
        } else {
            const std::size_t length = four ? (value + 1u) / 2 : value;
            if (!source.Holds(at, length)) return false;
            for (unsigned i = 0; i < value; ++i) {
                const uint8_t byte = *source.At(at + (four ? i / 2 : i));
                put(four ? (i % 2 ? byte & 0xF : byte >> 4) : byte);
            }
            at += (length + 1) / 2 * 2;
        }
    }
    for (std::size_t y = 0; y < header.height; ++y)
        for (std::size_t column = 0; column < header.width; ++column)
            canvas.PutIndex(column, y, indices[y * header.width + column]);
    return true;
}

}  // namespace

std::optional<DecodedImage> DecodeBMP(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits) {
    ByteSource source(bytes, length);
    const auto header = readHeader(source);
    if (!header || !limits.Allows(header->width, header->height) || !rowsWithin(source, *header)) return std::nullopt;
    Canvas canvas(*header);
    if (header->compression == kRLE8 || header->compression == kRLE4) {
        if (!readRunLength(source, canvas)) return std::nullopt;
    } else {
        readUncompressed(source, canvas);
    }
    // A picture whose every alpha is zero shows opaque: its alpha bytes were never written.
    if (header->alphaIfAny && AlphaIsEverywhere(canvas.frame, 0)) DropAlpha(canvas.frame);
    DecodedImage image;
    image.type = "bmp";
    image.frames.push_back(std::move(canvas.frame));
    return image;
}

}  // namespace gnustep
