// Feeds bytes to the picture decoders: through DecodeImage, which picks the format by the signature, and
// through each format's own entry, which must refuse what it cannot read. A picture answered is whole and
// within the limits it was read under; nothing is read outside the input (the sanitizers watch).
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/images/DecodedImage.h"

namespace {

using gnustep::DecodeLimits;

// Small enough that a picture claiming more is refused at once instead of filling the run's memory.
const DecodeLimits kLimits{2048, std::size_t{1} << 20, 32};

void requireWhole(const std::optional<gnustep::DecodedImage>& image) {
    if (!image) return;
    fuzz::Require(!image->frames.empty() && image->frames.size() <= kLimits.maxFrames);
    for (const auto& frame : image->frames)
        fuzz::Require(kLimits.Allows(frame.width, frame.height) && frame.samples.size() == frame.bytesPerRow() * frame.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    requireWhole(gnustep::DecodeImage(data, size, kLimits));
    for (auto decode : {gnustep::DecodePNG, gnustep::DecodeJPEG, gnustep::DecodeGIF, gnustep::DecodeTIFF, gnustep::DecodeBMP,
                        gnustep::DecodeJPEG2000})
        requireWhole(decode(data, size, kLimits));
    return 0;
}
