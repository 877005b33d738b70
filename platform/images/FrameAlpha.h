#pragma once
// Alpha taken out of a decoded frame of 8-bit samples, for pictures whose alpha says nothing.
#include "platform/images/DecodedImage.h"

namespace gnustep {

// True where every alpha sample of the 8-bit frame equals the value.
bool AlphaIsEverywhere(const DecodedFrame& frame, uint8_t value);
// The frame's colours without their alpha sample.
void DropAlpha(DecodedFrame& frame);

}  // namespace gnustep
