// A 2048 × 2048 PNG and JPEG read into a bitmap representation from data, through the wrapper (and so the
// project's decoders), and through libpng and libjpeg-turbo called directly. The wrapper should stay within
// 1.2 times the direct calls' time.
#include <benchmark/benchmark.h>

#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/objc/AutoreleasePool.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/graphics/NSBitmapImageRep.h"

namespace {

// A picture of ImageMagick's making (a gradient under noise, as a photograph compresses), as bytes.
std::vector<uint8_t> picture(const char* extension) {
    // mkdtemp writes the folder's final name over the X's, so this has to be a writable array.
    char folder[] = "/tmp/decode-benchmark.XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    const std::string path = std::string(folder) + "/picture." + extension;
    const std::string command = "/usr/bin/convert -size 2048x2048 gradient:red-blue -attenuate 0.4 +noise Gaussian -depth 8 " + path;
    if (std::system(command.c_str()) != 0) std::abort();
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        // The character is held as an int so that a byte of 0xFF stays distinct from EOF.
        for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(file);
    }
    // The file goes first, as rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(folder);
    return bytes;
}

const std::vector<uint8_t>& png() {
    // The picture is made on the first call and kept, so the direct and the wrapped decoder read
    // the very same bytes. Both ask for it before their loops, which leaves the making untimed.
    static const std::vector<uint8_t> bytes = picture("png");
    return bytes;
}

const std::vector<uint8_t>& jpeg() {
    static const std::vector<uint8_t> bytes = picture("jpg");
    return bytes;
}

framework::Ref<Cocoa::NSData> dataOf(const std::vector<uint8_t>& bytes) {
    auto block = framework::New<framework::MemoryBlock>(bytes.size());
    std::memcpy(block->Data(), bytes.data(), bytes.size());
    return Cocoa::NSData::CreateWithMemoryBlock(block, static_cast<uint32_t>(bytes.size()));
}

void WrapperFromData(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    // This pool covers what is autoreleased while the data is made; the one inside the loop drains
    // after each decode, so that temporaries don't pile up over the run.
    objc::AutoreleasePool outer;
    auto data = dataOf(bytes);
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        auto rep = framework::New<Cocoa::NSBitmapImageRep>(data);
        if (rep->PixelsWide() != 2048) state.SkipWithError("not read");
        benchmark::DoNotOptimize(rep);
    }
}

// A reading position in bytes held elsewhere; the vector behind the pointer must outlive the
// decode.
struct PNGSource {
    const uint8_t* bytes;
    std::size_t offset;
};

// libpng calls this whenever it needs more input. Each call copies the next piece and moves the
// offset on: after the 8-byte signature it stands at 8, where the next request begins.
void readPNG(png_structp png, png_bytep out, png_size_t wanted) {
    auto* source = static_cast<PNGSource*>(png_get_io_ptr(png));
    std::memcpy(out, source->bytes + source->offset, wanted);
    source->offset += wanted;
}

void DirectPNG(benchmark::State& state) {
    const auto& bytes = png();
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        PNGSource source{bytes.data(), 0};
        png_set_read_fn(png, &source, &readPNG);
        png_read_info(png, info);
        // No transformations are requested, so the row size read below is that of the file's own
        // pixel format.
        png_read_update_info(png, info);
        std::vector<uint8_t> pixels(png_get_rowbytes(png, info) * png_get_image_height(png, info));
        // png_read_image fills the whole picture through one pointer per row. With rows of 6144
        // bytes, for example, row 2 starts at byte 12288 of the single pixel buffer.
        std::vector<png_bytep> rows(png_get_image_height(png, info));
        for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + y * png_get_rowbytes(png, info);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void DirectJPEG(benchmark::State& state) {
    const auto& bytes = jpeg();
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        // The error handler has to be in place before the decompressor is created, since creating
        // it can already report an error.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), bytes.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        // The output width, height and components are settled by jpeg_start_decompress, so the
        // buffer can be sized only after it.
        const std::size_t stride = std::size_t(info.output_width) * info.output_components;
        std::vector<uint8_t> pixels(stride * info.output_height);
        // jpeg_read_scanlines advances output_scanline itself, which both ends the loop and places
        // the next row in the buffer.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + info.output_scanline * stride;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void WrapperPNG(benchmark::State& state) { WrapperFromData(state, png()); }
void WrapperJPEG(benchmark::State& state) { WrapperFromData(state, jpeg()); }

}  // namespace

// Each direct decoder is registered just before its wrapped counterpart. The program only reports
// the four times; the ratio is left for the reader to work out.
BENCHMARK(DirectPNG)->Unit(benchmark::kMillisecond);
BENCHMARK(WrapperPNG)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectJPEG)->Unit(benchmark::kMillisecond);
BENCHMARK(WrapperJPEG)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
