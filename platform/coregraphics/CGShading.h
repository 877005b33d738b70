#pragma once
// Quartz functions and the axial and radial shadings that sample them. Part of CoreGraphics.h, which includes
// it after its own types.
#ifdef __cplusplus
extern "C" {
#endif

typedef struct __CGFunction* CGFunctionRef;

// The caller's evaluation: as many inputs as the domain has pairs, as many outputs as the range has pairs.
typedef void (*CGFunctionEvaluateCallback)(void* info, const CGFloat* in, CGFloat* out);
typedef void (*CGFunctionReleaseInfoCallback)(void* info);
typedef struct CGFunctionCallbacks {
    unsigned int version;
    CGFunctionEvaluateCallback evaluate;
    CGFunctionReleaseInfoCallback releaseInfo;
} CGFunctionCallbacks;

// Domain and range are copied: pairs of smallest and largest values, which inputs and outputs are held to.
// NULL without a domain or without callbacks; a NULL range leaves the outputs as the callback gives them.
CGFunctionRef CGFunctionCreate(void* info, size_t domainDimension, const CGFloat* domain, size_t rangeDimension,
                               const CGFloat* range, const CGFunctionCallbacks* callbacks);

// The function takes one input across the axis (or from the start circle to the end one) and gives the
// space's components, then alpha when it gives one more. NULL without a space or a function.
CGShadingRef CGShadingCreateAxial(CGColorSpaceRef space, CGPoint start, CGPoint end, CGFunctionRef function,
                                  bool extendStart, bool extendEnd);
CGShadingRef CGShadingCreateRadial(CGColorSpaceRef space, CGPoint start, CGFloat startRadius, CGPoint end,
                                   CGFloat endRadius, CGFunctionRef function, bool extendStart, bool extendEnd);

#ifdef __cplusplus
}
#endif
