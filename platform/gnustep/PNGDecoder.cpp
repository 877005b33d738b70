/*
 * Decodes nothing: whatever the bytes or limits, callers get no image.
 */
#include "platform/gnustep/DecodedImage.h"

namespace gnustep {

std::optional<DecodedImage> DecodePNG(const uint8_t*, std::size_t, const DecodeLimits&) { return std::nullopt; }

}  // namespace gnustep
