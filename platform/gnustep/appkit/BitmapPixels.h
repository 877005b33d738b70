#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/objc/Runtime.h"

namespace gnustep {

// What the samples of a bitmap representation mean, read once per conversion.
struct BitmapLayout {
    explicit BitmapLayout(objc::Id rep);

    objc::NSInteger width, height, samples;
    objc::NSUInteger maximum;  // the largest sample value
    bool alpha;
    objc::NSUInteger format;
    std::string space;

    objc::NSInteger colours() const { return samples - (alpha ? 1 : 0); }
};

// Every pixel of the representation, whatever its layout, as 8-bit R G B A, rows from the top; premultiplied
// or straight as asked.
std::vector<uint8_t> RGBAPixels(objc::Id rep, bool premultiplied);

// A new representation (owned by the caller) of width × height 8-bit samples in the named space, with or
// without alpha, premultiplied or straight, its memory its own; nil when AppKit refuses the layout.
objc::Id NewBitmap(objc::NSInteger width, objc::NSInteger height, objc::NSInteger samples, bool alpha,
                   const char* colorSpaceName, bool premultiplied);

}  // namespace gnustep
