#pragma once
#include "platform/images/DecodedImage.h"
#include "platform/objc/Runtime.h"

namespace gnustep {

// The bitmap representations of a decoded file (autoreleased array), as every image reader answers them:
// a TIFF's pages one each, an animation's frames in one that shows the frame its current-frame property
// names. Nil when AppKit refuses a layout.
objc::Id BitmapRepresentations(const DecodedImage& image);

}  // namespace gnustep
