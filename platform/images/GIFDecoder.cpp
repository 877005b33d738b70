// GIF over giflib, record by record rather than by DGifSlurp, so that each frame's size is checked before
// room is made for it. Frames are composed onto the logical screen as a viewer shows them, following their
// disposal, so that each frame handed on is a whole picture.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/images/ByteSource.h"
#include "platform/images/DecodedImage.h"
#include "platform/images/FrameAlpha.h"

namespace gnustep {

namespace {

// giflib takes a short read for the end of the data, and fails the record it was reading.
int readFrom(GifFileType* file, GifByteType* into, int count) {
    return static_cast<int>(static_cast<ByteSource*>(file->UserData)->Read(into, static_cast<std::size_t>(std::max(count, 0))));
}

struct GifFile {
    GifFileType* file;
    ~GifFile() {
        int error = 0;
        if (file) DGifCloseFile(file, &error);
    }
};

// What the extensions before a frame say about it, and the file's loop count.
struct Control {
    GraphicsControlBlock block{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    int loopCount = 0;
};

bool readExtension(GifFileType* file, Control& control) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(file, &code, &block) == GIF_ERROR) return false;
    bool looping = false;
    for (bool first = true; block; first = false) {
        if (code == GRAPHICS_EXT_FUNC_CODE && first && block[0] == 4)
            DGifExtensionToGCB(block[0], block + 1, &control.block);
        if (code == APPLICATION_EXT_FUNC_CODE && first)
            looping = block[0] == 11 && (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
        else if (looping && block[0] >= 3 && block[1] == 1)
            control.loopCount = block[2] | block[3] << 8;
        if (DGifGetExtensionNext(file, &block) == GIF_ERROR) return false;
    }
    return true;
}

// The screen as shown: straight RGBA, clear where nothing was drawn.
struct Screen {
    std::size_t width, height;
    std::vector<uint8_t> rgba;
};

// The rows of an interlaced frame come in four passes.
std::vector<std::size_t> rowOrder(std::size_t height, bool interlaced) {
    std::vector<std::size_t> order;
    order.reserve(height);
    if (!interlaced) {
        for (std::size_t y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (std::size_t y = static_cast<std::size_t>(start); y < height; y += static_cast<std::size_t>(step)) order.push_back(y);
    return order;
}

// Reads the frame's rows and draws them over the screen, clipped to it; an index beyond the palette takes its
// first colour.
bool drawFrame(GifFileType* file, const Control& control, Screen& screen) {
    const GifImageDesc& frame = file->Image;
    const ColorMapObject* palette = frame.ColorMap ? frame.ColorMap : file->SColorMap;
    if (!palette || palette->ColorCount <= 0 || !palette->Colors) return false;
    const auto width = static_cast<std::size_t>(frame.Width), left = static_cast<std::size_t>(frame.Left),
               top = static_cast<std::size_t>(frame.Top);
    std::vector<GifPixelType> line(width);
    for (std::size_t y : rowOrder(static_cast<std::size_t>(frame.Height), frame.Interlace)) {
        if (DGifGetLine(file, line.data(), frame.Width) == GIF_ERROR) return false;
        if (top + y >= screen.height) continue;
        for (std::size_t x = 0; x < width && left + x < screen.width; ++x) {
            if (line[x] == control.block.TransparentColor) continue;
            const GifColorType& colour = palette->Colors[line[x] < palette->ColorCount ? line[x] : 0];
            uint8_t* pixel = &screen.rgba[((top + y) * screen.width + left + x) * 4];
            pixel[0] = colour.Red, pixel[1] = colour.Green, pixel[2] = colour.Blue, pixel[3] = 255;
        }
    }
    return true;
}

// After a frame is shown its rectangle stays, is cleared, or goes back to what was under it.
void dispose(const GifImageDesc& frame, int disposal, const std::vector<uint8_t>& before, Screen& screen) {
    if (disposal == DISPOSE_PREVIOUS) {
        screen.rgba = before;
        return;
    }
    if (disposal != DISPOSE_BACKGROUND) return;
    // Clipped to the screen: a frame may lie partly or wholly beyond it.
    const std::size_t right = std::min(screen.width, static_cast<std::size_t>(frame.Left) + static_cast<std::size_t>(frame.Width)),
                      bottom = std::min(screen.height, static_cast<std::size_t>(frame.Top) + static_cast<std::size_t>(frame.Height)),
                      left = std::min(static_cast<std::size_t>(frame.Left), right), top = std::min(static_cast<std::size_t>(frame.Top), bottom);
    for (std::size_t y = top; y < bottom; ++y)
        std::fill(screen.rgba.begin() + static_cast<std::ptrdiff_t>((y * screen.width + left) * 4),
                  screen.rgba.begin() + static_cast<std::ptrdiff_t>((y * screen.width + right) * 4), 0);
}

// The screen as it now shows.
DecodedFrame shown(const Screen& screen, double delay) {
    DecodedFrame frame;
    frame.width = screen.width, frame.height = screen.height;
    frame.delay = delay;
    frame.alpha = true;
    frame.samples = screen.rgba;
    return frame;
}

// Frames share one layout: alpha is dropped from all when no pixel of any is clear.
void dropAlphaWhenOpaque(std::vector<DecodedFrame>& frames) {
    for (const DecodedFrame& frame : frames)
        if (!AlphaIsEverywhere(frame, 255)) return;
    for (DecodedFrame& frame : frames) DropAlpha(frame);
}

bool readFrame(GifFileType* file, Control& control, Screen& screen, DecodedImage& image, const DecodeLimits& limits) {
    if (DGifGetImageDesc(file) == GIF_ERROR) return false;
    const GifImageDesc& frame = file->Image;
    const std::size_t pixels = screen.width * screen.height;
    if (frame.Left < 0 || frame.Top < 0 || !limits.Allows(static_cast<std::size_t>(std::max(frame.Width, 0)),
                                                          static_cast<std::size_t>(std::max(frame.Height, 0))) ||
        image.frames.size() >= limits.maxFrames || !limits.Allows(screen.width, screen.height, pixels * image.frames.size()))
        return false;
    const std::vector<uint8_t> before = control.block.DisposalMode == DISPOSE_PREVIOUS ? screen.rgba : std::vector<uint8_t>();
    if (!drawFrame(file, control, screen)) return false;
    image.frames.push_back(shown(screen, control.block.DelayTime / 100.0));
    dispose(frame, control.block.DisposalMode, before, screen);
    control.block = Control().block;
    return true;
}

}  // namespace

std::optional<DecodedImage> DecodeGIF(const uint8_t* bytes, std::size_t length, const DecodeLimits& limits) {
    ByteSource source(bytes, length);
    int error = 0;
    GifFile gif{DGifOpen(&source, readFrom, &error)};
    if (!gif.file) return std::nullopt;
    Screen screen{static_cast<std::size_t>(std::max(gif.file->SWidth, 0)), static_cast<std::size_t>(std::max(gif.file->SHeight, 0)), {}};
    if (!limits.Allows(screen.width, screen.height)) return std::nullopt;
    screen.rgba.assign(screen.width * screen.height * 4, 0);
    DecodedImage image;
    image.type = "gif";
    Control control;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        // Data that ends between records after a frame is taken for a file without its trailer.
        if (DGifGetRecordType(gif.file, &record) == GIF_ERROR) {
            if (image.frames.empty() || source.Remaining() > 0) return std::nullopt;
            break;
        }
        if (record == TERMINATE_RECORD_TYPE) break;
        const bool read = record == IMAGE_DESC_RECORD_TYPE ? readFrame(gif.file, control, screen, image, limits)
                        : record == EXTENSION_RECORD_TYPE  ? readExtension(gif.file, control)
                                                           : false;
        if (!read) return std::nullopt;
    }
    if (image.frames.empty()) return std::nullopt;
    dropAlphaWhenOpaque(image.frames);
    image.loopCount = control.loopCount;
    return image;
}

}  // namespace gnustep
