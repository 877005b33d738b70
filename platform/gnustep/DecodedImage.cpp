/*
 * Gives the same answer for any bytes: no type name, no image.
 */
#include "platform/gnustep/DecodedImage.h"

namespace gnustep {

std::string DecodedTypeOf(const uint8_t*, std::size_t) { return ""; }

std::optional<DecodedImage> DecodeImage(const uint8_t*, std::size_t, const DecodeLimits&) { return std::nullopt; }

}  // namespace gnustep
