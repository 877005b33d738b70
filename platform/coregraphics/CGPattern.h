#pragma once
// Quartz patterns: a cell that the caller's callback draws, repeated to fill. Part of CoreGraphics.h, which
// includes it after its own types.
#ifdef __cplusplus
extern "C" {
#endif

typedef enum CGPatternTiling {
    kCGPatternTilingNoDistortion,
    kCGPatternTilingConstantSpacingMinimalDistortion,
    kCGPatternTilingConstantSpacing
} CGPatternTiling;

typedef void (*CGPatternDrawPatternCallback)(void* info, CGContextRef context);
typedef void (*CGPatternReleaseInfoCallback)(void* info);
// Version, padding, then the draw and release callbacks: 24 bytes.
typedef struct CGPatternCallbacks {
    unsigned int version;
    CGPatternDrawPatternCallback drawPattern;
    CGPatternReleaseInfoCallback releaseInfo;
} CGPatternCallbacks;

// The cell is drawn in pattern space, which the matrix maps into the context's base space, and repeats every
// xStep and yStep there. A coloured cell paints its own colours; an uncoloured one paints the colour given
// with the pattern. NULL without callbacks.
CGPatternRef CGPatternCreate(void* info, CGRect bounds, CGAffineTransform matrix, CGFloat xStep, CGFloat yStep,
                             CGPatternTiling tiling, bool isColored, const CGPatternCallbacks* callbacks);

#ifdef __cplusplus
}
#endif
