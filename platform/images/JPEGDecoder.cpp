// JPEG over libjpeg-turbo: its errors come back here through longjmp, never exit; the source fails at the
// end of the data instead of inventing an end marker; a header claiming more than the limits fails before
// any row is made. Grey, RGB (YCbCr) and CMYK pictures keep their model; the EXIF block is kept.
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "platform/images/DecodedImage.h"

namespace gnustep {

namespace {

// Progressive files may hold any number of scans, each a pass over the whole picture.
constexpr int kMostScans = 1000;

struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void failed(j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->back, 1); }
void noMessage(j_common_ptr, int) {}

boolean endOfData(j_decompress_ptr info) {
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}

void skipData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    if (static_cast<unsigned long>(count) > info->src->bytes_in_buffer) ERREXIT(info, JERR_INPUT_EOF);
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void watchScans(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > kMostScans) ERREXIT(info, JERR_NOTIMPL);
}

// The decompressor, destroyed on every way out.
struct Reading {
    jpeg_decompress_struct info{};
    Errors errors{};
    jpeg_progress_mgr progress{};
    Reading() {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = &failed;
        errors.manager.emit_message = &noMessage;
        progress.progress_monitor = &watchScans;
    }
    ~Reading() { jpeg_destroy_decompress(&info); }
};

double dotsPerInch(unsigned unit, unsigned density) {
    return density == 0 ? 72 : unit == 1 ? density : unit == 2 ? density * 2.54 : 72;
}

jpeg_saved_marker_ptr exifMarker(j_decompress_ptr info) {
    for (jpeg_saved_marker_ptr marker = info->marker_list; marker; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length > 6 && std::memcmp(marker->data, "Exif\0\0", 6) == 0)
            return marker;
    return nullptr;
}

// Reads the picture into the image, or the caller's room; false once libjpeg has reported a fault (it jumps
// back here, so nothing between here and libjpeg may need a destructor: the rows live in the image or the
// room, made before any jump can come).
bool readInto(Reading& reading, const uint8_t* bytes, std::size_t length, const DecodeLimits& limits,
              const FrameRoom& room, DecodedImage& image) {
    j_decompress_ptr info = &reading.info;
    if (setjmp(reading.errors.back)) return false;
    jpeg_create_decompress(info);
    info->progress = &reading.progress;
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(length));
    info->src->fill_input_buffer = &endOfData;
    info->src->skip_input_data = &skipData;
    jpeg_save_markers(info, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(info, TRUE);
    if (!limits.Allows(info->image_width, info->image_height)) return false;
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    const bool grey = info->num_components == 1;
    info->out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(info);
    DecodedFrame& frame = image.frames.front();
    frame.width = info->output_width, frame.height = info->output_height;
    frame.model = cmyk ? DecodedFrame::Model::CMYK : grey ? DecodedFrame::Model::Grey : DecodedFrame::Model::RGB;
    if (static_cast<int>(info->output_components) != frame.samplesPerPixel()) return false;
    if (info->saw_JFIF_marker)
        frame.xDotsPerInch = dotsPerInch(info->density_unit, info->X_density),
        frame.yDotsPerInch = dotsPerInch(info->density_unit, info->Y_density);
    uint8_t* samples = SamplesRoom(frame, 0, room);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = samples + info->output_scanline * frame.bytesPerRow();
        jpeg_read_scanlines(info, &row, 1);
    }
    if (jpeg_saved_marker_ptr exif = exifMarker(info)) image.exif.assign(exif->data + 6, exif->data + exif->data_length);
    // Adobe's CMYK files store the inks inverted.
    if (cmyk && info->saw_Adobe_marker)
        std::for_each(samples, samples + frame.bytesPerRow() * frame.height, [](uint8_t& sample) { sample = static_cast<uint8_t>(255 - sample); });
    jpeg_finish_decompress(info);
    return true;
}

}  // namespace

std::optional<DecodedImage> DecodeJPEG(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits) {
    return DecodeJPEG(bytes, length, limits, nullptr);
}

std::optional<DecodedImage> DecodeJPEG(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits,
                                       const FrameRoom& room) {
    if (!bytes || length == 0) return std::nullopt;
    Reading reading;
    DecodedImage image;
    image.type = "jpeg";
    image.frames.emplace_back();
    if (!readInto(reading, bytes, length, limits, room, image)) return std::nullopt;
    return image;
}

}  // namespace gnustep
