// TIFF over libtiff, every page, from a bounded memory source. Grey, RGB and CMYK pages of 8 or 16 bits
// keep their model, depth and alpha, read strip by strip or tile by tile; every other kind goes through
// libtiff's RGBA reader.
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "platform/images/ByteSource.h"
#include "platform/images/DecodedImage.h"

namespace gnustep {

namespace {

tmsize_t readFrom(thandle_t handle, void* into, tmsize_t count) {
    // A negative count becomes zero before the cast, which would otherwise turn it into a huge
    // size.
    return static_cast<tmsize_t>(static_cast<ByteSource*>(handle)->Read(into, static_cast<std::size_t>(std::max<tmsize_t>(count, 0))));
}
tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return -1; }
toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<ByteSource*>(handle);
    const uint64_t base = whence == SEEK_CUR ? source->Position() : whence == SEEK_END ? source->Length() : 0;
    // Offsets are unsigned, so the sum is tested for wrap-around before it is made; without that a
    // huge offset could land back inside the data.
    if (offset > UINT64_MAX - base || !source->Seek(base + offset)) return static_cast<toff_t>(-1);
    return source->Position();
}
toff_t sizeOf(thandle_t handle) { return static_cast<ByteSource*>(handle)->Length(); }
int closeNothing(thandle_t) { return 0; }
// Zero tells libtiff that there is no mapping to use, so it fetches the data through readFrom
// instead.
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}
// A damaged file's complaints are answered by failing the read, not by printing.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Closes the handle on each way out of DecodeTIFF. TIFFClose may still call back into the source,
// so the ByteSource must be declared first and outlive this.
struct TiffFile {
    TIFF* tiff;
    ~TiffFile() {
        if (tiff) TIFFClose(tiff);
    }
};

// Returns a handle the caller must close, or null when libtiff refuses the header. The handlers
// belong to this one handle, not to the process. The pixel limit is held to SIZE_MAX / 16 so that
// eight bytes a pixel still fit the signed tmsize_t.
TIFF* openTiff(ByteSource& source, const DecodeLimits& limits) {
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), quiet, nullptr);
    // No single piece larger than the largest picture allowed, at four samples of 16 bits.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(std::min<std::size_t>(limits.maxPixels, SIZE_MAX / 16) * 8));
    return TIFFClientOpenExt("memory", "rm", &source, readFrom, writeNothing, seekTo, closeNothing, sizeOf, mapNothing,
                             unmapNothing, options.get());
}

// What a page says of its samples.
struct Layout {
    uint32_t width = 0, height = 0;
    uint16_t photometric = 0, samples = 1, bits = 1, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT, inks = INKSET_CMYK;
    uint16_t extras = 0;
    // Set when the first extra sample is alpha already multiplied into the colours.
    bool associated = false;
    int Colours() const { return samples - extras; }
};

Layout layoutOf(TIFF* tiff) {
    Layout layout;
    // Plain TIFFGetField leaves the variable alone when the tag is absent, so the initial values
    // above stand. A missing photometric stays 0, which equals PHOTOMETRIC_MINISWHITE, and such a
    // page goes to readRGBA.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &layout.format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &layout.inks);
    uint16_t* kinds = nullptr;
    // The array of kinds belongs to libtiff and is not freed here. Only its first entry matters,
    // as only the first extra sample is carried over.
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &layout.extras, &kinds) && layout.extras > 0 && kinds)
        layout.associated = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    // At least one colour must remain, or Colours() would be zero or negative. The associated flag
    // can stay set here, which is why copyBlock asks for frame.alpha as well.
    if (layout.extras >= layout.samples) layout.extras = 0;
    return layout;
}

bool paletted(const Layout& layout) {
    return layout.photometric == PHOTOMETRIC_PALETTE && layout.samples == 1 && layout.bits <= 8 && layout.planar == PLANARCONFIG_CONTIG;
}

// Pages whose samples are handed on as they are, or looked up in their palette.
bool keptAsIs(const Layout& layout) {
    if (paletted(layout)) return true;
    // Extra samples do not count towards the model: RGB with alpha has four samples but three
    // colours.
    const int colours = layout.Colours();
    const bool model = (layout.photometric == PHOTOMETRIC_MINISBLACK && colours == 1) ||
                       (layout.photometric == PHOTOMETRIC_RGB && colours == 3) ||
                       (layout.photometric == PHOTOMETRIC_SEPARATED && layout.inks == INKSET_CMYK && colours == 4);
    // Samples must lie together pixel by pixel, since copyBlock copies a whole pixel at once.
    // Separate planes, floats and other depths go to readRGBA.
    return model && layout.planar == PLANARCONFIG_CONTIG && (layout.bits == 8 || layout.bits == 16) &&
           layout.format == SAMPLEFORMAT_UINT;
}

uint32_t blockCount(TIFF* tiff) { return TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff); }

// libtiff's checks pass strips and tiles that claim more bytes than the file holds.
bool blocksWithin(TIFF* tiff, const ByteSource& source) {
    const uint32_t count = blockCount(tiff);
    for (uint32_t i = 0; i < count; ++i) {
        int fault = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &fault), length = TIFFGetStrileByteCountWithErr(tiff, i, &fault);
        // An unreadable entry or a range outside the data refuses the page before its frame is
        // allocated or any block decoded.
        if (fault || !source.Holds(offset, length)) return false;
    }
    return count > 0;
}

// Alpha premultiplied into the colours is taken out again.
template <typename Sample>
void unpremultiply(Sample* pixel, int colours) {
    const uint32_t alpha = pixel[colours], most = static_cast<Sample>(~Sample{0});
    // Zero would divide by zero below, and full alpha changes nothing.
    if (alpha == 0 || alpha == most) return;
    // Rounded to nearest: 8-bit colour 64 under alpha 128 gives (64 * 255 + 64) / 128 = 128. A
    // colour larger than its alpha is held at the maximum. Even 65535 * 65535 plus the rounding
    // term fits 32 bits.
    for (int c = 0; c < colours; ++c) pixel[c] = static_cast<Sample>(std::min<uint32_t>(most, (pixel[c] * most + alpha / 2) / alpha));
}

// Copies a block's pixels into the frame: the colours and the first extra sample as alpha.
void copyBlock(const Layout& layout, const uint8_t* block, std::size_t blockRow, uint32_t left, uint32_t top, uint32_t across,
               uint32_t down, DecodedFrame& frame) {
    // The two pixel sizes differ when there are several extra samples: 16-bit RGB with two extras
    // is read in steps of 10 bytes and written in steps of 8.
    const std::size_t sample = layout.bits / 8, in = layout.samples * sample, out = static_cast<std::size_t>(frame.samplesPerPixel()) * sample;
    for (uint32_t y = 0; y < down; ++y)
        for (uint32_t x = 0; x < across; ++x) {
            // Rows are stepped by the block's full width, not by the part copied, because tiles at
            // the right edge carry padding.
            const uint8_t* from = block + y * blockRow + x * in;
            uint8_t* to = &frame.samples[(top + y) * frame.bytesPerRow() + (left + x) * out];
            std::copy(from, from + out, to);
            if (!layout.associated || !frame.alpha) continue;
            if (sample == 1) unpremultiply(to, frame.colours());
            else unpremultiply(reinterpret_cast<uint16_t*>(to), frame.colours());
        }
}

// A palette's 16-bit colours cut to 8 bits as ImageMagick reads them, looked up by each pixel's index.
struct Palette {
    unsigned bits;
    // Holds 2 to the power of bits entries, so an index masked to that many bits stays inside it.
    std::vector<std::array<uint8_t, 3>> colours;

    void Copy(const uint8_t* block, std::size_t blockRow, uint32_t left, uint32_t top, uint32_t across, uint32_t down,
              DecodedFrame& frame) const {
        for (uint32_t y = 0; y < down; ++y)
            for (uint32_t x = 0; x < across; ++x) {
                const std::size_t bit = std::size_t{x} * bits;
                // Pixels are packed from the high bit down. With 4 bits, pixel 3 starts at bit 12:
                // byte 1, shifted by 8 - 4 - 4 = 0 and masked with 15, its low half.
                const unsigned index = block[y * blockRow + bit / 8] >> (8 - bits - bit % 8) & ((1u << bits) - 1);
                const auto& colour = colours[index];
                // Three bytes a pixel suit the frame because a paletted page has one sample, so
                // layoutOf leaves it no extras and readPage makes it RGB without alpha.
                std::copy(colour.begin(), colour.end(), &frame.samples[(top + y) * frame.bytesPerRow() + (left + x) * 3]);
            }
    }
};

std::optional<Palette> paletteOf(TIFF* tiff, unsigned bits) {
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue) return std::nullopt;
    Palette palette{bits, std::vector<std::array<uint8_t, 3>>(std::size_t{1} << bits)};
    // The division truncates: 65535 gives 255, but 65534 gives 254 and 32768 gives 127.
    auto eight = [](uint16_t value) { return static_cast<uint8_t>(value * 255u / 65535); };
    for (std::size_t i = 0; i < palette.colours.size(); ++i) palette.colours[i] = {eight(red[i]), eight(green[i]), eight(blue[i])};
    return palette;
}

// Decodes block by block into frame.samples, which readPage must have sized already. Only layouts
// that keptAsIs accepts may come here.
bool readBlocks(TIFF* tiff, const Layout& layout, DecodedFrame& frame) {
    std::optional<Palette> palette;
    if (paletted(layout) && !(palette = paletteOf(tiff, layout.bits))) return false;
    const bool tiled = TIFFIsTiled(tiff);
    uint32_t blockWidth = layout.width, blockHeight = layout.height;
    if (tiled) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &blockWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &blockHeight);
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &blockHeight);
        // The tag's default is the largest 32-bit number, meaning one strip for the whole page, so
        // it is cut to the page's height.
        blockHeight = std::min(blockHeight, layout.height);
    }
    const tmsize_t size = tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
    // Rounded up to whole bytes: ten 1-bit pixels take (10 + 7) / 8 = 2. The product is made in 64
    // bits so that it cannot wrap.
    const uint64_t blockRow = (uint64_t{blockWidth} * layout.samples * layout.bits + 7) / 8;
    // The copying below addresses blockHeight rows of blockRow bytes, so libtiff's block size must
    // cover them.
    if (blockWidth == 0 || blockHeight == 0 || size <= 0 || static_cast<uint64_t>(size) < blockRow * blockHeight) return false;
    // Partial blocks at the edges count: a page 100 wide in tiles of 64 has (100 + 63) / 64 = 2
    // across.
    const uint32_t across = (layout.width + blockWidth - 1) / blockWidth, down = (layout.height + blockHeight - 1) / blockHeight;
    if (uint64_t{across} * down > blockCount(tiff)) return false;
    std::vector<uint8_t> block(static_cast<std::size_t>(size));
    for (uint32_t i = 0; i < across * down; ++i) {
        // Blocks are numbered row by row. In that page, with tiles 64 high, block 3 starts at left
        // 64, top 64, and only 100 - 64 = 36 of its columns are copied.
        const uint32_t left = i % across * blockWidth, top = i / across * blockHeight;
        const uint32_t width = std::min(blockWidth, layout.width - left), height = std::min(blockHeight, layout.height - top);
        const tmsize_t read = tiled ? TIFFReadEncodedTile(tiff, i, block.data(), size) : TIFFReadEncodedStrip(tiff, i, block.data(), size);
        // A tile must arrive whole, padding included. The last strip may be short: 100 rows in
        // strips of 64 leave 36, and just those are required.
        if (read < 0 || static_cast<uint64_t>(read) < (tiled ? static_cast<uint64_t>(size) : blockRow * height)) return false;
        if (palette) palette->Copy(block.data(), static_cast<std::size_t>(blockRow), left, top, width, height, frame);
        else copyBlock(layout, block.data(), static_cast<std::size_t>(blockRow), left, top, width, height, frame);
    }
    return true;
}

// libtiff's reader hands back 8-bit colours premultiplied by alpha.
bool readRGBA(TIFF* tiff, const Layout& layout, DecodedFrame& frame) {
    char message[1024];
    // Asks first whether libtiff can convert this kind at all; the reason it writes into message
    // is dropped.
    if (!TIFFRGBAImageOK(tiff, message)) return false;
    std::vector<uint32_t> raster(std::size_t{layout.width} * layout.height);
    // Rows in the order the file stores them, as on the other road: the orientation tag is left to the reader.
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    // The final 1 makes the reader stop at the first error instead of returning a partly filled
    // raster.
    if (!TIFFReadRGBAImageOriented(tiff, layout.width, layout.height, raster.data(), orientation, 1)) return false;
    const int perPixel = frame.samplesPerPixel();
    for (std::size_t i = 0; i < raster.size(); ++i) {
        uint8_t* to = &frame.samples[i * static_cast<std::size_t>(perPixel)];
        const uint8_t rgba[4] = {static_cast<uint8_t>(TIFFGetR(raster[i])), static_cast<uint8_t>(TIFFGetG(raster[i])),
                                 static_cast<uint8_t>(TIFFGetB(raster[i])), static_cast<uint8_t>(TIFFGetA(raster[i]))};
        // Grey pages have equal red, green and blue, so taking the first alone is enough.
        std::copy(rgba, rgba + frame.colours(), to);
        if (!frame.alpha) continue;
        // Alpha has to be stored before the next call, which reads it from just behind the
        // colours.
        to[frame.colours()] = rgba[3];
        unpremultiply(to, frame.colours());
    }
    return true;
}

double dotsPerInch(TIFF* tiff, ttag_t tag) {
    float resolution = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Written as a negation so that NaN is refused too; the upper bound also catches infinity.
    if (!TIFFGetField(tiff, tag, &resolution) || !(resolution > 0) || resolution > 1e6f || unit == RESUNIT_NONE) return 72;
    return unit == RESUNIT_CENTIMETER ? resolution * 2.54 : resolution;
}

std::optional<DecodedFrame> readPage(TIFF* tiff, const ByteSource& source, const DecodeLimits& limits, std::size_t pixelsSoFar) {
    const Layout layout = layoutOf(tiff);
    // Earlier pages' pixels count towards the limit, so many modest pages cannot add up past it.
    // This comes before the samples are allocated.
    if (!limits.Allows(layout.width, layout.height, pixelsSoFar) || !blocksWithin(tiff, source)) return std::nullopt;
    const bool asIs = keptAsIs(layout);
    DecodedFrame frame;
    frame.width = layout.width, frame.height = layout.height;
    // White-is-zero pages are grey as well, though they come through readRGBA, which turns them to
    // black-is-zero.
    const bool grey = layout.Colours() == 1 && (layout.photometric == PHOTOMETRIC_MINISBLACK || layout.photometric == PHOTOMETRIC_MINISWHITE);
    frame.model = asIs && layout.photometric == PHOTOMETRIC_SEPARATED ? DecodedFrame::Model::CMYK
                : grey                                               ? DecodedFrame::Model::Grey
                                                                     : DecodedFrame::Model::RGB;
    frame.alpha = layout.extras > 0;
    // Palette colours and the RGBA reader's output are 8-bit whatever depth the page declares.
    frame.bitsPerSample = asIs && !paletted(layout) ? layout.bits : 8;
    frame.xDotsPerInch = dotsPerInch(tiff, TIFFTAG_XRESOLUTION), frame.yDotsPerInch = dotsPerInch(tiff, TIFFTAG_YRESOLUTION);
    frame.samples.resize(frame.bytesPerRow() * frame.height);
    if (!(asIs ? readBlocks(tiff, layout, frame) : readRGBA(tiff, layout, frame))) return std::nullopt;
    return frame;
}

}  // namespace

std::optional<DecodedImage> DecodeTIFF(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits) {
    ByteSource source(bytes, length);
    TiffFile file{openTiff(source, limits)};
    if (!file.tiff) return std::nullopt;
    DecodedImage image;
    image.type = "tiff";
    std::size_t pixels = 0;
    // Opening the file has already read the first directory, so a page is decoded before moving
    // on. One failed page, or more pages than maxFrames, fails the whole file.
    do {
        if (image.frames.size() >= limits.maxFrames) return std::nullopt;
        auto page = readPage(file.tiff, source, limits, pixels);
        if (!page) return std::nullopt;
        pixels += page->width * page->height;
        image.frames.push_back(std::move(*page));
    } while (TIFFReadDirectory(file.tiff));
    return image;
}

}  // namespace gnustep
