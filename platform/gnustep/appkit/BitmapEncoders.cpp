// Bitmaps encoded as BMP, GIF, JPEG and JPEG 2000: AppKit lacks the first and last, fails every GIF and
// overruns its buffer on small JPEGs, so these four are written here over Debian's codecs; TIFF and PNG stay
// AppKit's.
#include <gif_lib.h>
#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <jpeglib.h>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/appkit/BitmapPixels.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/images/OpenJpegOwned.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using Bytes = std::vector<uint8_t>;

// AppKit's file types.
enum FileType : objc::NSUInteger { kBMP = 1, kGIF = 2, kJPEG = 3, kJPEG2000 = 5 };

// The bitmap as the encoders take it: straight 8-bit R G B A rows from the top.
struct Picture {
    std::size_t width = 0, height = 0;
    bool alpha = false;
    Bytes rgba;
    const uint8_t* at(std::size_t x, std::size_t y) const { return &rgba[(y * width + x) * 4]; }
};

void put16(Bytes& out, uint32_t value) { out.push_back(value & 0xFF), out.push_back((value >> 8) & 0xFF); }
void put32(Bytes& out, uint32_t value) { put16(out, value & 0xFFFF), put16(out, value >> 16); }

// 24-bit rows from the bottom, each padded to four bytes; alpha has no place in the format.
Bytes bmpOf(const Picture& picture) {
    const uint32_t row = static_cast<uint32_t>((picture.width * 3 + 3) / 4 * 4);
    const uint32_t imageSize = row * static_cast<uint32_t>(picture.height);
    Bytes out;
    out.reserve(54 + imageSize);
    out.push_back('B'), out.push_back('M');
    put32(out, 54 + imageSize), put32(out, 0), put32(out, 54);
    put32(out, 40), put32(out, static_cast<uint32_t>(picture.width)), put32(out, static_cast<uint32_t>(picture.height));
    put16(out, 1), put16(out, 24), put32(out, 0), put32(out, imageSize);
    put32(out, 2835), put32(out, 2835), put32(out, 0), put32(out, 0);  // 72 dpi, no palette
    for (std::size_t y = picture.height; y-- > 0;) {
        for (std::size_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.at(x, y);
            out.push_back(p[2]), out.push_back(p[1]), out.push_back(p[0]);
        }
        out.resize(out.size() + (row - picture.width * 3), 0);
    }
    return out;
}

// libjpeg reports a fault by a call that must not return: it jumps back to the encoder.
struct JpegFault {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFault*>(info->err)->back, 1); }

// Only plain C objects live across the jump: the output buffer is libjpeg's until it is copied.
bool compressJpeg(const Picture& picture, const Bytes& rgb, int quality, unsigned char** out, unsigned long* size) {
    jpeg_compress_struct info;
    JpegFault fault;
    info.err = jpeg_std_error(&fault.manager);
    fault.manager.error_exit = jpegFailed;
    if (setjmp(fault.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[info.next_scanline * picture.width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

Bytes jpegOf(const Picture& picture, double factor) {
    Bytes rgb;
    rgb.reserve(picture.width * picture.height * 3);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) rgb.insert(rgb.end(), &picture.rgba[i], &picture.rgba[i] + 3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int quality = std::clamp(static_cast<int>(std::lround(factor * 100)), 1, 100);
    const bool done = compressJpeg(picture, rgb, quality, &buffer, &size);
    Bytes out = done ? Bytes(buffer, buffer + size) : Bytes();
    std::free(buffer);
    if (!done) throw std::runtime_error("JPEG encoding failed");
    return out;
}

int gifWrite(GifFileType* file, const GifByteType* bytes, int length) {
    auto* out = static_cast<Bytes*>(file->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

struct GifMap {
    ColorMapObject* map;
    ~GifMap() { GifFreeMapObject(map); }
};

// GIF shows a pixel under half covered as clear.
bool clearAt(const Picture& picture, std::size_t i) { return picture.alpha && picture.rgba[i * 4 + 3] < 128; }

// Each visible pixel's index in a palette of the picture's own colours; false when they do not fit in room.
bool ownPalette(const Picture& picture, std::size_t room, GifColorType* palette, std::vector<GifByteType>& indices) {
    std::unordered_map<uint32_t, GifByteType> index;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (clearAt(picture, i)) continue;
        const uint8_t* p = &picture.rgba[i * 4];
        const auto [at, added] = index.try_emplace(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2],
                                                   static_cast<GifByteType>(index.size()));
        if (added && index.size() > room) return false;
        if (added) palette[at->second] = GifColorType{p[0], p[1], p[2]};
        indices[i] = at->second;
    }
    return true;
}

// A palette that giflib's 5-bit colour cube and median cut make, for pictures of more colours than fit.
void quantizedPalette(const Picture& picture, int room, GifColorType* palette, std::vector<GifByteType>& indices) {
    const std::size_t count = indices.size();
    std::vector<GifByteType> red(count), green(count), blue(count);
    for (std::size_t i = 0; i < count; ++i)
        red[i] = picture.rgba[i * 4], green[i] = picture.rgba[i * 4 + 1], blue[i] = picture.rgba[i * 4 + 2];
    if (GifQuantizeBuffer(static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height), &room,
                          red.data(), green.data(), blue.data(), indices.data(), palette) == GIF_ERROR)
        throw std::runtime_error("GIF colour quantisation failed");
}

// One frame in a palette of 256 colours: the picture's own when they fit, else the nearest the quantizer
// finds; the last index stands for the clear pixels when there are any.
Bytes gifOf(const Picture& picture) {
    const std::size_t count = picture.width * picture.height;
    std::vector<GifByteType> indices(count);
    bool clear = false;
    for (std::size_t i = 0; i < count && !clear; ++i) clear = clearAt(picture, i);
    const int room = clear ? 255 : 256;
    GifMap map{GifMakeMapObject(256, nullptr)};
    if (!map.map) throw std::runtime_error("GIF palette");
    if (!ownPalette(picture, static_cast<std::size_t>(room), map.map->Colors, indices))
        quantizedPalette(picture, room, map.map->Colors, indices);
    if (clear)
        for (std::size_t i = 0; i < count; ++i)
            if (clearAt(picture, i)) indices[i] = 255;

    Bytes out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, gifWrite, &error);
    if (!file) throw std::runtime_error("GIF writer");
    const int width = static_cast<int>(picture.width), height = static_cast<int>(picture.height);
    bool written = EGifPutScreenDesc(file, width, height, 8, 0, map.map) != GIF_ERROR;
    if (written && clear) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, 255};
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        written = EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_ERROR;
    }
    written = written && EGifPutImageDesc(file, 0, 0, width, height, false, nullptr) != GIF_ERROR;
    for (int y = 0; written && y < height; ++y)
        written = EGifPutLine(file, &indices[static_cast<std::size_t>(y) * picture.width], width) != GIF_ERROR;
    written = EGifCloseFile(file, &error) != GIF_ERROR && written;
    if (!written) throw std::runtime_error("GIF encoding failed");
    return out;
}

// An OpenJPEG stream writing into bytes; the JP2 box writer seeks back to fill in lengths.
struct Sink {
    Bytes bytes;
    std::size_t position = 0;
};

OPJ_SIZE_T sinkWrite(void* buffer, OPJ_SIZE_T length, void* data) {
    auto* sink = static_cast<Sink*>(data);
    if (sink->bytes.size() < sink->position + length) sink->bytes.resize(sink->position + length);
    std::memcpy(&sink->bytes[sink->position], buffer, length);
    sink->position += length;
    return length;
}
OPJ_OFF_T sinkSkip(OPJ_OFF_T length, void* data) {
    auto* sink = static_cast<Sink*>(data);
    sink->position = static_cast<std::size_t>(static_cast<OPJ_OFF_T>(sink->position) + length);
    return length;
}
OPJ_BOOL sinkSeek(OPJ_OFF_T position, void* data) {
    static_cast<Sink*>(data)->position = static_cast<std::size_t>(position);
    return OPJ_TRUE;
}

// Lossless at a factor of 1, otherwise compressed by the ratio the factor gives.
Bytes jpeg2000Of(const Picture& picture, double factor) {
    const int components = picture.alpha ? 4 : 3;
    opj_image_cmptparm_t parameters[4] = {};
    for (int c = 0; c < components; ++c) {
        parameters[c].dx = parameters[c].dy = 1;
        parameters[c].w = static_cast<OPJ_UINT32>(picture.width), parameters[c].h = static_cast<OPJ_UINT32>(picture.height);
        parameters[c].prec = 8;
    }
    OpenJpegImage image(opj_image_create(static_cast<OPJ_UINT32>(components), parameters, OPJ_CLRSPC_SRGB));
    if (!image.get()) throw std::runtime_error("JPEG 2000 image");
    image.get()->x1 = static_cast<OPJ_UINT32>(picture.width), image.get()->y1 = static_cast<OPJ_UINT32>(picture.height);
    for (int c = 0; c < components; ++c) {
        if (c == 3) image.get()->comps[c].alpha = 1;
        for (std::size_t i = 0; i < picture.width * picture.height; ++i) image.get()->comps[c].data[i] = picture.rgba[i * 4 + c];
    }
    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = factor >= 1 ? 0 : static_cast<float>(1 / std::max(factor, 0.01));
    settings.cp_disto_alloc = 1;
    // Each level halves the picture: no more levels than its smaller side allows.
    int levels = 1;
    for (std::size_t side = std::min(picture.width, picture.height); side > 1 && levels < 6; side /= 2) ++levels;
    settings.numresolution = levels;
    OpenJpegCodec codec(opj_create_compress(OPJ_CODEC_JP2));
    Sink sink;
    OpenJpegStream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    opj_stream_set_user_data(stream.get(), &sink, nullptr);
    opj_stream_set_write_function(stream.get(), sinkWrite);
    opj_stream_set_skip_function(stream.get(), sinkSkip);
    opj_stream_set_seek_function(stream.get(), sinkSeek);
    if (!opj_setup_encoder(codec.get(), &settings, image.get()) ||
        !opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get()))
        throw std::runtime_error("JPEG 2000 encoding failed");
    return sink.bytes;
}

bool encodedHere(objc::NSUInteger type) { return type == kBMP || type == kGIF || type == kJPEG || type == kJPEG2000; }

// The factor asked for; without one, JPEG keeps nine tenths and JPEG 2000 is lossless.
double factorIn(objc::Id properties, double fallback) {
    if (!properties) return fallback;
    objc::Id value = objc::send<objc::Id>(properties, "objectForKey:", objc::toNSString("NSImageCompressionFactor").get());
    return value ? std::clamp(objc::send<double>(value, "doubleValue"), 0.0, 1.0) : fallback;
}

Original originalRepresentation, originalArrayRepresentation;

objc::Id encoded(objc::Id rep, objc::NSUInteger type, objc::Id properties) {
    BitmapLayout layout(rep);
    Picture picture{static_cast<std::size_t>(std::max<objc::NSInteger>(layout.width, 0)),
                    static_cast<std::size_t>(std::max<objc::NSInteger>(layout.height, 0)), layout.alpha,
                    RGBAPixels(rep, false)};
    if (picture.rgba.empty()) return nullptr;
    const double factor = factorIn(properties, type == kJPEG ? 0.9 : 1.0);
    Bytes bytes = type == kBMP ? bmpOf(picture) : type == kGIF ? gifOf(picture)
                : type == kJPEG ? jpegOf(picture, factor) : jpeg2000Of(picture, factor);
    return objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytes.data(),
                                objc::NSUInteger(bytes.size()));
}

objc::Id representationUsingType(objc::Id self, objc::Sel selector, objc::NSUInteger type, objc::Id properties) noexcept {
    return guarded<objc::Id>("representationUsingType:properties:", nullptr, [&]() -> objc::Id {
        if (!encodedHere(type)) return originalRepresentation.call<objc::Id>(self, selector, type, properties);
        return encoded(self, type, properties);
    });
}

// The four formats written here take the first bitmap of the array.
objc::Id representationOfArray(objc::Id cls, objc::Sel selector, objc::Id reps, objc::NSUInteger type,
                               objc::Id properties) noexcept {
    return guarded<objc::Id>("representationOfImageRepsInArray:usingType:properties:", nullptr, [&]() -> objc::Id {
        if (!encodedHere(type)) return originalArrayRepresentation.call<objc::Id>(cls, selector, reps, type, properties);
        const objc::NSUInteger count = reps ? objc::send<objc::NSUInteger>(reps, "count") : 0;
        for (objc::NSUInteger i = 0; i < count; ++i) {
            objc::Id rep = objc::send<objc::Id>(reps, "objectAtIndex:", i);
            if (objc::send<objc::BOOL>(rep, "isKindOfClass:", objc::lookUpClass("NSBitmapImageRep")))
                return encoded(rep, type, properties);
        }
        return nullptr;
    });
}

[[gnu::constructor]] void replaceEncoders() {
    originalRepresentation = replace(objc::lookUpClass("NSBitmapImageRep"), "representationUsingType:properties:",
                                     objc::function_cast<objc::Imp>(&representationUsingType));
    originalArrayRepresentation =
        replace(metaclassOf("NSBitmapImageRep"), "representationOfImageRepsInArray:usingType:properties:",
                objc::function_cast<objc::Imp>(&representationOfArray));
}

}  // namespace

}  // namespace gnustep
