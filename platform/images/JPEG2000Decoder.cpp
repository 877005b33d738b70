// JPEG 2000 (the JP2 file and the bare codestream) over OpenJPEG from a bounded memory stream. One or two
// components are grey, three or four colour (or CMYK where the file says so), the last of two or four
// alpha; samples of 8 bits or less come out as 8 bits, deeper ones as 16.
#include <algorithm>
#include <cstring>

#include "platform/images/ByteSource.h"
#include "platform/images/DecodedImage.h"
#include "platform/images/OpenJpegOwned.h"

namespace gnustep {

namespace {

constexpr uint8_t kFileSignature[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr uint8_t kCodestreamSignature[] = {0xFF, 0x4F, 0xFF, 0x51};

OPJ_SIZE_T readFrom(void* into, OPJ_SIZE_T count, void* data) {
    const std::size_t read = static_cast<ByteSource*>(data)->Read(into, count);
    return read ? read : static_cast<OPJ_SIZE_T>(-1);
}
OPJ_OFF_T skipBy(OPJ_OFF_T count, void* data) {
    auto* source = static_cast<ByteSource*>(data);
    if (count < 0 || !source->Seek(source->Position() + static_cast<uint64_t>(count))) return -1;
    return count;
}
OPJ_BOOL seekTo(OPJ_OFF_T offset, void* data) { return offset >= 0 && static_cast<ByteSource*>(data)->Seek(static_cast<uint64_t>(offset)); }
// A damaged file's complaints are answered by failing the read, not by printing.
void quiet(const char*, void*) {}

opj_stream_t* streamOver(ByteSource& source) {
    // A buffer no larger than the file: the library's default of a megabyte costs more than a small file's decoding.
    const std::size_t buffer = std::clamp<std::size_t>(source.Length(), 4096, OPJ_J2K_STREAM_CHUNK_SIZE);
    opj_stream_t* stream = opj_stream_create(buffer, OPJ_TRUE);
    if (!stream) return nullptr;
    opj_stream_set_user_data(stream, &source, nullptr);
    opj_stream_set_user_data_length(stream, source.Length());
    opj_stream_set_read_function(stream, readFrom);
    opj_stream_set_skip_function(stream, skipBy);
    opj_stream_set_seek_function(stream, seekTo);
    return stream;
}

uint64_t bigEndian(const ByteSource& source, std::size_t offset, std::size_t size) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = value << 8 | *source.At(offset + i);
    return value;
}

// Where the codestream starts: at once, or in the file's top-level codestream box.
std::optional<std::size_t> codestreamAt(const ByteSource& source, bool file) {
    if (!file) return 0;
    for (std::size_t at = 0; source.Holds(at, 8);) {
        uint64_t length = bigEndian(source, at, 4), header = 8;
        if (length == 1 && source.Holds(at, 16)) length = bigEndian(source, at + 8, 8), header = 16;
        if (std::memcmp(source.At(at + 4), "jp2c", 4) == 0) return at + header;
        if (length < header || !source.Holds(at, length)) return std::nullopt;
        at += static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

// The picture's size and tiling, read before the library sees them: it makes room for every tile as it reads
// the header, so that a small file claiming many tiny tiles would cost hundreds of megabytes. Tiles are
// allowed as many as a picture of their size needs, and a thousand more.
bool sizeWithinLimits(const ByteSource& source, bool file, const DecodeLimits& limits) {
    const auto start = codestreamAt(source, file);
    if (!start || !source.Holds(*start, 42) || bigEndian(source, *start, 4) != 0xFF4FFF51) return false;
    uint64_t field[8];
    for (std::size_t i = 0; i < 8; ++i) field[i] = bigEndian(source, *start + 8 + 4 * i, 4);
    const auto [right, bottom, left, top, tileWidth, tileHeight, tileLeft, tileTop] = field;
    if (left >= right || top >= bottom || tileWidth == 0 || tileHeight == 0 || tileLeft > left || tileTop > top ||
        !limits.Allows(right - left, bottom - top))
        return false;
    const uint64_t tiles = ((right - tileLeft + tileWidth - 1) / tileWidth) * ((bottom - tileTop + tileHeight - 1) / tileHeight);
    return tiles <= 1024 + (right - left) * (bottom - top) / 4096;
}

// Whole-size components of one depth in a model the image classes take; subsampled ones are refused.
bool readable(const opj_image_t& image, const DecodeLimits& limits) {
    if (image.numcomps < 1 || image.numcomps > 4 || !image.comps || image.x1 <= image.x0 || image.y1 <= image.y0 ||
        !limits.Allows(image.x1 - image.x0, image.y1 - image.y0))
        return false;
    if (image.color_space == OPJ_CLRSPC_SYCC || image.color_space == OPJ_CLRSPC_EYCC ||
        (image.color_space == OPJ_CLRSPC_CMYK && image.numcomps != 4))
        return false;
    for (OPJ_UINT32 c = 0; c < image.numcomps; ++c) {
        const opj_image_comp_t& component = image.comps[c];
        if (component.dx != 1 || component.dy != 1 || component.prec < 1 || component.prec > 16 ||
            (component.prec > 8) != (image.comps[0].prec > 8))
            return false;
    }
    return true;
}

// Each sample scaled from the component's precision to the frame's, signed ones moved up by half the range.
template <typename Sample>
bool copyComponents(const opj_image_t& image, DecodedFrame& frame) {
    const std::size_t count = frame.width * frame.height, step = static_cast<std::size_t>(frame.samplesPerPixel());
    const int64_t most = frame.bitsPerSample == 8 ? 255 : 65535;
    auto* out = reinterpret_cast<Sample*>(frame.samples.data());
    for (OPJ_UINT32 c = 0; c < image.numcomps; ++c) {
        const opj_image_comp_t& component = image.comps[c];
        if (!component.data || component.w != frame.width || component.h != frame.height) return false;
        const int64_t top = (int64_t{1} << component.prec) - 1, shift = component.sgnd ? int64_t{1} << (component.prec - 1) : 0;
        for (std::size_t i = 0; i < count; ++i) {
            const int64_t value = std::clamp<int64_t>(int64_t{component.data[i]} + shift, 0, top);
            out[i * step + c] = static_cast<Sample>((value * most + top / 2) / top);
        }
    }
    return true;
}

std::optional<DecodedFrame> frameOf(const opj_image_t& image) {
    DecodedFrame frame;
    frame.width = image.x1 - image.x0, frame.height = image.y1 - image.y0;
    frame.model = image.numcomps <= 2 ? DecodedFrame::Model::Grey
                : image.color_space == OPJ_CLRSPC_CMYK ? DecodedFrame::Model::CMYK
                                                       : DecodedFrame::Model::RGB;
    frame.alpha = image.numcomps == 2 || (image.numcomps == 4 && frame.model == DecodedFrame::Model::RGB);
    frame.bitsPerSample = image.comps[0].prec > 8 ? 16 : 8;
    frame.samples.resize(frame.bytesPerRow() * frame.height);
    const bool copied = frame.bitsPerSample == 8 ? copyComponents<uint8_t>(image, frame) : copyComponents<uint16_t>(image, frame);
    if (!copied) return std::nullopt;
    return frame;
}

}  // namespace

std::optional<DecodedImage> DecodeJPEG2000(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits) {
    const bool file = length >= sizeof kFileSignature && std::memcmp(bytes, kFileSignature, sizeof kFileSignature) == 0;
    const bool codestream = length >= sizeof kCodestreamSignature && std::memcmp(bytes, kCodestreamSignature, sizeof kCodestreamSignature) == 0;
    if (!file && !codestream) return std::nullopt;
    ByteSource source(bytes, length);
    if (!sizeWithinLimits(source, file, limits)) return std::nullopt;
    OpenJpegCodec codec(opj_create_decompress(file ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    OpenJpegStream stream(streamOver(source));
    if (!codec.get() || !stream.get()) return std::nullopt;
    opj_set_info_handler(codec.get(), quiet, nullptr);
    opj_set_warning_handler(codec.get(), quiet, nullptr);
    opj_set_error_handler(codec.get(), quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    OpenJpegImage image;
    // A codestream cut short fails instead of decoding to a partly grey picture.
    if (!opj_setup_decoder(codec.get(), &parameters) || !opj_decoder_set_strict_mode(codec.get(), OPJ_TRUE) ||
        !opj_read_header(stream.get(), codec.get(), image.out()) || !image.get() || !readable(*image.get(), limits) ||
        !opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()) ||
        !readable(*image.get(), limits))  // again: a palette or channel box may have changed the components
        return std::nullopt;
    auto frame = frameOf(*image.get());
    if (!frame) return std::nullopt;
    DecodedImage decoded;
    decoded.type = "jp2";
    decoded.frames.push_back(std::move(*frame));
    return decoded;
}

}  // namespace gnustep
