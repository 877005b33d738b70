/*
 * Declares the C interface for drawing: building a path, painting it or clipping with it, and
 * changing the graphics state that painting reads. A caller sets the state and adds points, then
 * calls a path painter, which draws with the state of that moment and leaves the path empty. The
 * bitmap functions at the end create a context over pixels and read its properties back. The enum
 * values are part of the binary interface, so their order must stay.
 */
#pragma once
// Quartz contexts: drawing in a y-up device space (origin bottom-left, the first buffer row on top), and bitmap
// contexts over a caller's pixel buffer. Part of CoreGraphics.h, which includes it after its own types.
#include "platform/coregraphics/CGImage.h"

#ifdef __cplusplus
extern "C" {
#endif

// Distinct struct tags let the compiler reject one kind of handle where another is wanted.
typedef struct __CGContext* CGContextRef;
typedef struct __CGFont* CGFontRef;
typedef struct __CGShading* CGShadingRef;
typedef struct __CGPDFPage* CGPDFPageRef;
typedef uint16_t CGGlyph;

// The EO modes fill by the even-odd rule, the other fills by the winding rule. The combined modes
// fill first and stroke second, so the line lies over the fill.
typedef enum CGPathDrawingMode { kCGPathFill, kCGPathEOFill, kCGPathStroke, kCGPathFillStroke, kCGPathEOFillStroke } CGPathDrawingMode;
// Round and square caps reach half the line width past the end point: 5 units for a width of 10.
// Butt caps stop at it.
typedef enum CGLineCap { kCGLineCapButt, kCGLineCapRound, kCGLineCapSquare } CGLineCap;
// A miter longer than the miter limit allows is drawn as a bevel.
typedef enum CGLineJoin { kCGLineJoinMiter, kCGLineJoinRound, kCGLineJoinBevel } CGLineJoin;
// The values do not rise with quality: kCGInterpolationMedium is 4, after kCGInterpolationHigh at
// 3, so they must not be compared by size.
typedef enum CGInterpolationQuality {
    kCGInterpolationDefault,
    kCGInterpolationNone,
    kCGInterpolationLow,
    kCGInterpolationHigh,
    kCGInterpolationMedium
} CGInterpolationQuality;
// Values count from 0 without gaps, which puts kCGBlendModeClear at 16 and kCGBlendModeCopy at 17;
// a mode inserted in the middle would change the meaning of numbers in programs already built.
typedef enum CGBlendMode {
    kCGBlendModeNormal, kCGBlendModeMultiply, kCGBlendModeScreen, kCGBlendModeOverlay, kCGBlendModeDarken,
    kCGBlendModeLighten, kCGBlendModeColorDodge, kCGBlendModeColorBurn, kCGBlendModeSoftLight,
    kCGBlendModeHardLight, kCGBlendModeDifference, kCGBlendModeExclusion, kCGBlendModeHue,
    kCGBlendModeSaturation, kCGBlendModeColor, kCGBlendModeLuminosity, kCGBlendModeClear, kCGBlendModeCopy,
    kCGBlendModeSourceIn, kCGBlendModeSourceOut, kCGBlendModeSourceAtop, kCGBlendModeDestinationOver,
    kCGBlendModeDestinationIn, kCGBlendModeDestinationOut, kCGBlendModeDestinationAtop, kCGBlendModeXOR,
    kCGBlendModePlusDarker, kCGBlendModePlusLighter
} CGBlendMode;

// The path: points go through the current transformation matrix as they are added.
void CGContextBeginPath(CGContextRef c);
void CGContextMoveToPoint(CGContextRef c, CGFloat x, CGFloat y);
void CGContextAddLineToPoint(CGContextRef c, CGFloat x, CGFloat y);
void CGContextAddCurveToPoint(CGContextRef c, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y);
// The same curve as a cubic one whose control points lie two thirds of the way from each end to
// cp: ends at 0 and 6 with cp at 3 give 2 and 4.
void CGContextAddQuadCurveToPoint(CGContextRef c, CGFloat cpx, CGFloat cpy, CGFloat x, CGFloat y);
// Angles are in radians, here and in CGContextRotateCTM.
void CGContextAddArc(CGContextRef c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, int clockwise);
void CGContextAddArcToPoint(CGContextRef c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius);
void CGContextAddRect(CGContextRef c, CGRect rect);
void CGContextAddRects(CGContextRef c, const CGRect* rects, size_t count);
void CGContextAddLines(CGContextRef c, const CGPoint* points, size_t count);
void CGContextAddEllipseInRect(CGContextRef c, CGRect rect);
void CGContextAddPath(CGContextRef c, CGPathRef path);
void CGContextClosePath(CGContextRef c);
void CGContextReplacePathWithStrokedPath(CGContextRef c);
bool CGContextIsPathEmpty(CGContextRef c);
CGPoint CGContextGetPathCurrentPoint(CGContextRef c);
CGRect CGContextGetPathBoundingBox(CGContextRef c);
bool CGContextPathContainsPoint(CGContextRef c, CGPoint point, CGPathDrawingMode mode);

// Painting.
void CGContextDrawPath(CGContextRef c, CGPathDrawingMode mode);
// Painting empties the path, so filling and then stroking takes CGContextDrawPath with a combined
// mode; CGContextStrokePath after this call would find no path.
void CGContextFillPath(CGContextRef c);
void CGContextEOFillPath(CGContextRef c);
void CGContextStrokePath(CGContextRef c);
void CGContextFillRect(CGContextRef c, CGRect rect);
void CGContextFillRects(CGContextRef c, const CGRect* rects, size_t count);
void CGContextStrokeRect(CGContextRef c, CGRect rect);
// The width holds for this call alone.
void CGContextStrokeRectWithWidth(CGContextRef c, CGRect rect, CGFloat width);
void CGContextClearRect(CGContextRef c, CGRect rect);
void CGContextFillEllipseInRect(CGContextRef c, CGRect rect);
void CGContextStrokeEllipseInRect(CGContextRef c, CGRect rect);
void CGContextStrokeLineSegments(CGContextRef c, const CGPoint* points, size_t count);
void CGContextDrawImage(CGContextRef c, CGRect rect, CGImageRef image);
void CGContextDrawShading(CGContextRef c, CGShadingRef shading);
void CGContextDrawPDFPage(CGContextRef c, CGPDFPageRef page);
void CGContextBeginTransparencyLayer(CGContextRef c, CFDictionaryRef auxiliaryInfo);
void CGContextEndTransparencyLayer(CGContextRef c);
void CGContextFlush(CGContextRef c);

// Clipping.
void CGContextClip(CGContextRef c);
void CGContextEOClip(CGContextRef c);
void CGContextClipToRect(CGContextRef c, CGRect rect);
void CGContextClipToRects(CGContextRef c, const CGRect* rects, size_t count);
void CGContextClipToMask(CGContextRef c, CGRect rect, CGImageRef mask);
CGRect CGContextGetClipBoundingBox(CGContextRef c);

// The transformation matrix and the graphics-state stack.
void CGContextSaveGState(CGContextRef c);
// Undoes the latest CGContextSaveGState that has not been restored yet.
void CGContextRestoreGState(CGContextRef c);
void CGContextConcatCTM(CGContextRef c, CGAffineTransform transform);
// New transforms act on points before the ones already set: after scaling by 2, a translation by
// 10 moves later points by 20 device units.
void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty);
void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy);
void CGContextRotateCTM(CGContextRef c, CGFloat angle);
CGAffineTransform CGContextGetCTM(CGContextRef c);
CGRect CGContextConvertRectToDeviceSpace(CGContextRef c, CGRect rect);
CGRect CGContextConvertRectToUserSpace(CGContextRef c, CGRect rect);

// Graphics-state parameters.
void CGContextSetLineWidth(CGContextRef c, CGFloat width);
void CGContextSetLineCap(CGContextRef c, CGLineCap cap);
void CGContextSetLineJoin(CGContextRef c, CGLineJoin join);
void CGContextSetMiterLimit(CGContextRef c, CGFloat limit);
// Lengths alternate between drawn and skipped: 3 and 2 draw 3 units, skip 2 and start again.
void CGContextSetLineDash(CGContextRef c, CGFloat phase, const CGFloat* lengths, size_t count);
void CGContextSetFlatness(CGContextRef c, CGFloat flatness);
void CGContextSetAlpha(CGContextRef c, CGFloat alpha);
void CGContextSetBlendMode(CGContextRef c, CGBlendMode mode);
void CGContextSetRGBFillColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetRGBStrokeColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetFillColorWithColor(CGContextRef c, CGColorRef color);
void CGContextSetStrokeColorWithColor(CGContextRef c, CGColorRef color);
void CGContextSetFillPattern(CGContextRef c, CGPatternRef pattern, const CGFloat* components);
void CGContextSetStrokePattern(CGContextRef c, CGPatternRef pattern, const CGFloat* components);
void CGContextSetPatternPhase(CGContextRef c, CGSize phase);
void CGContextSetShadow(CGContextRef c, CGSize offset, CGFloat blur);
void CGContextSetShadowWithColor(CGContextRef c, CGSize offset, CGFloat blur, CGColorRef color);
void CGContextSetRenderingIntent(CGContextRef c, CGColorRenderingIntent intent);
void CGContextSetShouldAntialias(CGContextRef c, bool shouldAntialias);
void CGContextSetAllowsAntialiasing(CGContextRef c, bool allowsAntialiasing);
void CGContextSetShouldSmoothFonts(CGContextRef c, bool shouldSmoothFonts);
void CGContextSetInterpolationQuality(CGContextRef c, CGInterpolationQuality quality);
CGInterpolationQuality CGContextGetInterpolationQuality(CGContextRef c);

// Text: kept in the graphics state; glyphs are drawn by the font layer.
void CGContextSetFont(CGContextRef c, CGFontRef font);
void CGContextSetFontSize(CGContextRef c, CGFloat size);
void CGContextSetTextMatrix(CGContextRef c, CGAffineTransform t);
void CGContextSetTextPosition(CGContextRef c, CGFloat x, CGFloat y);
void CGContextShowText(CGContextRef c, const char* string, size_t length);

// Bitmap contexts. The buffer is the caller's (CGBitmapContextCreate) or given over with a callback that is
// called with it when the context goes (CGBitmapContextCreateWithData); NULL data makes the context its own.
typedef void (*CGBitmapContextReleaseDataCallback)(void* releaseInfo, void* data);
// With NULL data, a bytesPerRow of zero means tightly packed rows, 400 bytes for 100 pixels of 4
// bytes; with a caller's buffer it must be given.
CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef space, uint32_t bitmapInfo);
// The callback is not called when data is NULL, since the memory is then the context's own.
CGContextRef CGBitmapContextCreateWithData(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                           size_t bytesPerRow, CGColorSpaceRef space, uint32_t bitmapInfo,
                                           CGBitmapContextReleaseDataCallback releaseCallback, void* releaseInfo);
CGImageRef CGBitmapContextCreateImage(CGContextRef c);
// The live pixels, not a copy; memory the context made itself goes with it.
void* CGBitmapContextGetData(CGContextRef c);
size_t CGBitmapContextGetWidth(CGContextRef c);
size_t CGBitmapContextGetHeight(CGContextRef c);
size_t CGBitmapContextGetBitsPerComponent(CGContextRef c);
size_t CGBitmapContextGetBitsPerPixel(CGContextRef c);
size_t CGBitmapContextGetBytesPerRow(CGContextRef c);
CGColorSpaceRef CGBitmapContextGetColorSpace(CGContextRef c);
CGImageAlphaInfo CGBitmapContextGetAlphaInfo(CGContextRef c);
CGBitmapInfo CGBitmapContextGetBitmapInfo(CGContextRef c);

#ifdef __cplusplus
}
#endif
