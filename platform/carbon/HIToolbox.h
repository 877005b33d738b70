#pragma once
// The HIToolbox image transforms: an image as a control draws it plain, disabled or selected.
#include "platform/carbon/MacTypes.h"
#include "platform/coregraphics/CoreGraphics.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kHITransformNone = 0x00,
    kHITransformDisabled = 0x01,
    kHITransformSelected = 0x4000
};

// A new image in *outImage, which the caller owns: a copy, the copy at half opacity, or the copy darkened by
// half. paramErr for a NULL image or result, or another transform.
OSStatus HICreateTransformedCGImage(CGImageRef inImage, OptionBits inTransform, CGImageRef* outImage);

#ifdef __cplusplus
}
#endif
