#pragma once
// Corvane's Quartz: the C interface its callers use. Every reference is an Objective-C object of a class the
// layer registers with the CF layer, so CFRetain, CFRelease and CFGetTypeID work on it; CGFloat is this
// platform's double.
#include <stdbool.h>
#include <stddef.h>

#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/CFURL.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef double CGFloat;

typedef struct CGPoint {
    CGFloat x;
    CGFloat y;
} CGPoint;

typedef struct CGSize {
    CGFloat width;
    CGFloat height;
} CGSize;

typedef struct CGRect {
    CGPoint origin;
    CGSize size;
} CGRect;

typedef struct CGAffineTransform {
    CGFloat a, b, c, d;
    CGFloat tx, ty;
} CGAffineTransform;

// The rectangle that stands for "no rectangle" (an infinite origin, a zero size) and the identity transform.
extern const CGRect CGRectNull;
extern const CGAffineTransform CGAffineTransformIdentity;

typedef struct __CGColorSpace* CGColorSpaceRef;
typedef struct __CGColor* CGColorRef;
typedef struct __CGPattern* CGPatternRef;
typedef struct __CGDataProvider* CGDataProviderRef;
typedef const struct __CGPath* CGPathRef;
typedef struct __CGPath* CGMutablePathRef;

// The type ids of every Quartz type, built or not: each is a class of its own in the CF layer's registry.
CFTypeID CGColorGetTypeID(void);
CFTypeID CGColorSpaceGetTypeID(void);
CFTypeID CGContextGetTypeID(void);
CFTypeID CGDataProviderGetTypeID(void);
CFTypeID CGFontGetTypeID(void);
CFTypeID CGFunctionGetTypeID(void);
CFTypeID CGImageGetTypeID(void);
CFTypeID CGPathGetTypeID(void);
CFTypeID CGPatternGetTypeID(void);
CFTypeID CGPDFDocumentGetTypeID(void);
CFTypeID CGPDFPageGetTypeID(void);
CFTypeID CGShadingGetTypeID(void);

// Colour spaces: generic grey and RGB by name ("kCGColorSpaceGenericGray", "kCGColorSpaceGenericRGB"), and
// device RGB. There is no colour management: a space is its model and its number of components.
CGColorSpaceRef CGColorSpaceCreateWithName(CFStringRef name);
CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void);
size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceRef space);

// Colours: one value per component of the space, then alpha.
CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components);
CGColorRef CGColorCreateCopy(CGColorRef color);
CGColorRef CGColorCreateCopyWithAlpha(CGColorRef color, CGFloat alpha);
bool CGColorEqualToColor(CGColorRef color1, CGColorRef color2);
CGColorSpaceRef CGColorGetColorSpace(CGColorRef color);
const CGFloat* CGColorGetComponents(CGColorRef color);
CGFloat CGColorGetAlpha(CGColorRef color);
size_t CGColorGetNumberOfComponents(CGColorRef color);
CGPatternRef CGColorGetPattern(CGColorRef color);

// Data providers: bytes from CF data or from a file URL.
CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data);
CGDataProviderRef CGDataProviderCreateWithURL(CFURLRef url);
CFDataRef CGDataProviderCopyData(CGDataProviderRef provider);

// Paths: sub-paths of lines and curves, each point given through an optional transform.
typedef enum CGPathElementType {
    kCGPathElementMoveToPoint,
    kCGPathElementAddLineToPoint,
    kCGPathElementAddQuadCurveToPoint,
    kCGPathElementAddCurveToPoint,
    kCGPathElementCloseSubpath
} CGPathElementType;

typedef struct CGPathElement {
    CGPathElementType type;
    CGPoint* points;
} CGPathElement;

typedef void (*CGPathApplierFunction)(void* info, const CGPathElement* element);

CGMutablePathRef CGPathCreateMutable(void);
CGPathRef CGPathCreateCopy(CGPathRef path);
void CGPathMoveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y);
void CGPathAddLineToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y);
void CGPathAddRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect);
void CGPathAddEllipseInRect(CGMutablePathRef path, const CGAffineTransform* m, CGRect rect);
void CGPathCloseSubpath(CGMutablePathRef path);
void CGPathApply(CGPathRef path, void* info, CGPathApplierFunction function);
CGRect CGPathGetBoundingBox(CGPathRef path);
CGPoint CGPathGetCurrentPoint(CGPathRef path);
bool CGPathContainsPoint(CGPathRef path, const CGAffineTransform* m, CGPoint point, bool eoFill);
bool CGPathIsEmpty(CGPathRef path);
bool CGPathIsRect(CGPathRef path, CGRect* rect);
bool CGPathEqualToPath(CGPathRef path1, CGPathRef path2);

#ifdef __cplusplus
}
#endif

#include "platform/coregraphics/CGContext.h"
#include "platform/coregraphics/CGFont.h"
#include "platform/coregraphics/CGShading.h"
#include "platform/coregraphics/CGPattern.h"
#include "platform/coregraphics/CGPDFDocument.h"
