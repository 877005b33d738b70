/*
 * Both functions step through the samples a pixel at a time, relying on alpha being each pixel's
 * last byte.
 */
#include "platform/images/FrameAlpha.h"

namespace gnustep {

bool AlphaIsEverywhere(const DecodedFrame& frame, uint8_t value) {
    const auto step = static_cast<std::size_t>(frame.samplesPerPixel());
    // With RGB and alpha this visits 3, 7, 11; a frame without alpha skips the loop and answers
    // true.
    for (std::size_t i = step - 1; frame.alpha && i < frame.samples.size(); i += step)
        if (frame.samples[i] != value) return false;
    return true;
}

void DropAlpha(DecodedFrame& frame) {
    if (!frame.alpha) return;
    const auto step = static_cast<std::size_t>(frame.samplesPerPixel()), colours = step - 1;
    std::vector<uint8_t> colour;
    colour.reserve(frame.samples.size() / step * colours);
    for (std::size_t i = 0; i < frame.samples.size(); i += step)
        colour.insert(colour.end(), &frame.samples[i], &frame.samples[i] + colours);
    frame.samples = std::move(colour);
    // Cleared with the samples, as samplesPerPixel() and bytesPerRow() depend on it.
    frame.alpha = false;
}

}  // namespace gnustep
