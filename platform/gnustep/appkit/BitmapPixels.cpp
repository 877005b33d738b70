/*
 * Reads AppKit bitmap representations and builds new ones. For reading, the layout is queried
 * once, then each pixel's samples are fetched by message, scaled to 8 bits, turned into straight
 * RGBA and, if asked, premultiplied again. Going through straight colour lets one path serve both
 * kinds of output.
 */
#include "platform/gnustep/appkit/BitmapPixels.h"

#include <algorithm>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// AppKit's bitmap format flags.
constexpr objc::NSUInteger kAlphaFirst = 1, kAlphaNonpremultiplied = 2;

// Clamping first keeps the result within 255, and the division truncates: with a maximum of 31,
// sample 16 gives 16 * 255 / 31 = 131.
uint8_t scaled(objc::NSUInteger sample, objc::NSUInteger maximum) {
    return maximum ? static_cast<uint8_t>(std::min(sample, maximum) * 255 / maximum) : 0;
}

// One pixel's samples as straight R G B A.
void toRGBA(const BitmapLayout& layout, const objc::NSUInteger* sample, uint8_t* rgba) {
    const bool alphaFirst = layout.alpha && (layout.format & kAlphaFirst);
    // Alpha sits at index 0 when it comes first, otherwise just after the last colour.
    const objc::NSUInteger* colour = sample + (alphaFirst ? 1 : 0);
    const uint8_t alpha = layout.alpha ? scaled(sample[alphaFirst ? 0 : layout.colours()], layout.maximum) : 255;
    uint8_t c[4] = {};
    for (objc::NSInteger i = 0; i < std::min<objc::NSInteger>(layout.colours(), 4); ++i)
        c[i] = scaled(colour[i], layout.maximum);
    // Colours and greys are stored premultiplied unless the format says otherwise; CMYK inks never are.
    const bool stored = layout.alpha && !(layout.format & kAlphaNonpremultiplied) && layout.colours() < 4;
    // Undoes premultiplication: 64 at alpha 128 becomes 127. The cap covers a colour larger than
    // its alpha, and alpha 0 leaves the value alone rather than dividing by zero.
    auto straight = [&](uint8_t value) {
        return stored && alpha ? static_cast<uint8_t>(std::min(255, value * 255 / alpha)) : value;
    };
    if (layout.colours() >= 4) {  // ink takes away from white
        // Each ink and then black dims the channel: no cyan with black 55 gives red 255 * 200 /
        // 255 = 200.
        for (int i = 0; i < 3; ++i) rgba[i] = static_cast<uint8_t>((255 - c[i]) * (255 - c[3]) / 255);
    } else if (layout.colours() >= 3) {
        for (int i = 0; i < 3; ++i) rgba[i] = straight(c[i]);
    } else {
        // In a space named for black, 0 means white, so the value is inverted, but only after
        // alpha is divided out.
        const bool blackIsZero = layout.space.find("Black") == std::string::npos;
        std::fill(rgba, rgba + 3, blackIsZero ? straight(c[0]) : static_cast<uint8_t>(255 - straight(c[0])));
    }
    rgba[3] = alpha;
}

}  // namespace

// The clamp keeps the shift in range: 8 bits give a maximum of 255, 16 give 65535.
BitmapLayout::BitmapLayout(objc::Id rep)
    : width(objc::send<objc::NSInteger>(rep, "pixelsWide")),
      height(objc::send<objc::NSInteger>(rep, "pixelsHigh")),
      samples(objc::send<objc::NSInteger>(rep, "samplesPerPixel")),
      maximum((objc::NSUInteger{1} << std::clamp<objc::NSInteger>(objc::send<objc::NSInteger>(rep, "bitsPerSample"), 1, 16)) - 1),
      alpha(objc::send<objc::BOOL>(rep, "hasAlpha") & 1),
      format(objc::send<objc::NSUInteger>(rep, "bitmapFormat")),
      space(objc::toString(objc::send<objc::Id>(rep, "colorSpaceName")).ToUTF8()) {}

std::vector<uint8_t> RGBAPixels(objc::Id rep, bool premultiplied) {
    BitmapLayout layout(rep);
    if (layout.width <= 0 || layout.height <= 0 || layout.samples <= 0) return {};
    std::vector<uint8_t> pixels(static_cast<std::size_t>(layout.width * layout.height * 4), 0);
    // One buffer, with an entry per sample, is overwritten for every pixel.
    std::vector<objc::NSUInteger> sample(static_cast<std::size_t>(layout.samples));
    for (objc::NSInteger y = 0; y < layout.height; ++y)
        for (objc::NSInteger x = 0; x < layout.width; ++x) {
            uint8_t* rgba = &pixels[static_cast<std::size_t>((y * layout.width + x) * 4)];
            objc::send<void>(rep, "getPixel:atX:y:", sample.data(), x, y);
            toRGBA(layout, sample.data(), rgba);
            if (premultiplied)
                for (int i = 0; i < 3; ++i) rgba[i] = static_cast<uint8_t>(rgba[i] * rgba[3] / 255);
        }
    return pixels;
}

objc::Id NewBitmap(objc::NSInteger width, objc::NSInteger height, objc::NSInteger samples, bool alpha,
                   const char* colorSpaceName, bool premultiplied) {
    objc::Owned allocated(objc::send<objc::Id>(objc::lookUpClass("NSBitmapImageRep"), "alloc"));
    objc::Owned name = objc::toNSString(colorSpaceName);
    // The initialiser consumes the allocated object, hence take(). Samples are interleaved without
    // row padding: 10 pixels of 4 samples make 40 bytes per row and 32 bits per pixel.
    return objc::send<objc::Id>(
        allocated.take(),
        "initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:hasAlpha:isPlanar:colorSpaceName:bitmapFormat:bytesPerRow:bitsPerPixel:",
        static_cast<unsigned char**>(nullptr), width, height, objc::NSInteger{8}, samples, objc::BOOL(alpha ? 1 : 0),
        objc::BOOL{0}, name.get(), objc::NSUInteger(premultiplied ? 0 : kAlphaNonpremultiplied), width * samples,
        samples * 8);
}

}  // namespace gnustep
