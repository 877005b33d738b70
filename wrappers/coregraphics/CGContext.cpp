/*
 * Forwards drawing calls to a Quartz context, which keeps the drawing state itself: the current
 * path, the clip, the transformation, colours and line settings. Path members extend the current
 * path, and the painting and clipping members then use it up, so parameters such as colour or line
 * width must be set before the painting call. Point, rectangle and number arrays are first copied
 * into a native memory block that lives until the Quartz call returns. Both pattern setters share
 * SetPattern, which builds its block with the same helper as the line dash.
 */
#include "wrappers/coregraphics/CGContext.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/coregraphics/CGImage.h"
#include "wrappers/coregraphics/QuartzFunction.h"

// The Quartz function of that name, bound from "Carbon.framework" at the call.
#define QUARTZ(function) QuartzFunction<decltype(::function)>(#function)

namespace CoreGraphics {

namespace {

// Null comes back both for a nil wrapper and for one that holds no reference. The cast from an
// untyped pointer checks nothing, so Ref must name the Quartz type the wrapper really holds.
template <typename Ref>
Ref refOf(const framework::Ref<CoreFoundation::CFType>& wrapper) {
    return wrapper ? static_cast<Ref>(const_cast<void*>(wrapper->Reference())) : nullptr;
}

bool holdsReference(const framework::Ref<CoreFoundation::CFType>& wrapper) { return wrapper && !wrapper->IsNULL(); }

// Turns a nil array into an exception before anything reads it. The answer refers into the
// caller's optional and is valid only as long as that is.
template <typename T>
const T& present(const std::optional<T>& values) {
    if (!values) throw framework::NilObjectException("");
    return *values;
}

// Takes the byte that starts at bit shift and scales it to 0 to 1. For 0xFF8000, shift 16 gives
// 255/255 = 1.0, shift 8 gives 128/255, about 0.502, and shift 0 gives 0.
CGFloat fraction(uint32_t packed, int shift) { return CGFloat((packed >> shift) & 255) / 255.0; }

// The most components a pattern's space reads (CMYK), plus alpha.
constexpr std::size_t kMostPatternComponents = 5;

}  // namespace

void CGContext::AddArc(double x, double y, double radius, double startAngle, double endAngle, int32_t clockwise) {
    if (!IsNULL()) QUARTZ(CGContextAddArc)(ref(), x, y, radius, startAngle, endAngle, clockwise);
}

void CGContext::AddArcToPoint(double x1, double y1, double x2, double y2, double radius) {
    if (!IsNULL()) QUARTZ(CGContextAddArcToPoint)(ref(), x1, y1, x2, y2, radius);
}

void CGContext::AddCurveToPoint(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y) {
    if (!IsNULL()) QUARTZ(CGContextAddCurveToPoint)(ref(), cp1x, cp1y, cp2x, cp2y, x, y);
}

void CGContext::AddEllipseInRect(CGRect rect) {
    if (!IsNULL()) QUARTZ(CGContextAddEllipseInRect)(ref(), rect);
}

void CGContext::AddLines(const std::optional<std::vector<CGPoint>>& points) {
    // The context is tested first, so without one even a nil array raises nothing. AddRects and
    // ClipToRects keep the same order.
    if (IsNULL() || present(points).empty()) return;
    auto add = QUARTZ(CGContextAddLines);
    auto block = PointsToMemoryBlock(points);
    // Quartz wants the number of points, not of bytes: three points pass 3. The first point starts
    // a new subpath and the others are joined to it by lines.
    add(ref(), reinterpret_cast<const CGPoint*>(block->Data()), points->size());
}

void CGContext::AddLineToPoint(double x, double y) {
    if (!IsNULL()) QUARTZ(CGContextAddLineToPoint)(ref(), x, y);
}

void CGContext::AddPath(const framework::Ref<CGPath>& path) {
    if (!IsNULL() && holdsReference(path)) QUARTZ(CGContextAddPath)(ref(), refOf<CGPathRef>(path));
}

void CGContext::AddQuadCurveToPoint(double cpx, double cpy, double x, double y) {
    if (!IsNULL()) QUARTZ(CGContextAddQuadCurveToPoint)(ref(), cpx, cpy, x, y);
}

void CGContext::AddRect(CGRect rect) {
    if (!IsNULL()) QUARTZ(CGContextAddRect)(ref(), rect);
}

void CGContext::AddRects(const std::optional<std::vector<CGRect>>& rects) {
    if (IsNULL() || present(rects).empty()) return;
    auto add = QUARTZ(CGContextAddRects);
    auto block = RectsToMemoryBlock(rects);
    add(ref(), reinterpret_cast<const CGRect*>(block->Data()), rects->size());
}

void CGContext::BeginPath() {
    if (!IsNULL()) QUARTZ(CGContextBeginPath)(ref());
}

void CGContext::BeginTransparencyLayer() {
    // The null stands for the optional dictionary of extra layer settings. Each layer begun must
    // be closed by EndTransparencyLayer, which is what composites its content into the context.
    if (!IsNULL()) QUARTZ(CGContextBeginTransparencyLayer)(ref(), nullptr);
}

void CGContext::Clear(CGRect rect) {
    if (!IsNULL()) QUARTZ(CGContextClearRect)(ref(), rect);
}

// Intersects the clip with the current path and then empties that path, so a path that must also
// be painted has to be built again. Clipping can only shrink the area; to widen it, call
// SaveGState beforehand and RestoreGState afterwards.
void CGContext::Clip() {
    if (!IsNULL()) QUARTZ(CGContextClip)(ref());
}

CGRect CGContext::ClipBoundingBox() const {
    if (IsNULL()) return CGRectNull();
    return QUARTZ(CGContextGetClipBoundingBox)(ref());
}

void CGContext::ClipToMask(CGRect rect, const framework::Ref<CGImage>& mask) {
    if (!IsNULL() && holdsReference(mask)) QUARTZ(CGContextClipToMask)(ref(), rect, refOf<CGImageRef>(mask));
}

void CGContext::ClipToRect(CGRect rect) {
    if (!IsNULL()) QUARTZ(CGContextClipToRect)(ref(), rect);
}

// Clips to the area the rectangles cover together. Calling ClipToRect for each in turn would leave
// only the part they all share.
void CGContext::ClipToRects(const std::optional<std::vector<CGRect>>& rects) {
    if (IsNULL() || present(rects).empty()) return;
    auto clip = QUARTZ(CGContextClipToRects);
    auto block = RectsToMemoryBlock(rects);
    clip(ref(), reinterpret_cast<const CGRect*>(block->Data()), rects->size());
}

void CGContext::ClosePath() {
    if (!IsNULL()) QUARTZ(CGContextClosePath)(ref());
}

// The new transformation applies to coordinates before those already in force, as with the
// translate, scale and rotate members, so order matters. After TranslateCTM(10, 0) and then
// ScaleCTM(2, 2), the point (1, 1) is first scaled to (2, 2) and then moved to (12, 2).
void CGContext::ConcatCTM(CGAffineTransform transform) {
    if (!IsNULL()) QUARTZ(CGContextConcatCTM)(ref(), transform);
}

// NSRect and CGRect share their layout, so the rectangle crosses unchanged both ways.
Cocoa::NSRect CGContext::ConvertToDeviceSpace(Cocoa::NSRect rect) const {
    if (IsNULL()) return {};
    // bit_cast compiles only while both rectangle types have the same size, so a size change in
    // either stops the build here.
    CGRect converted = QUARTZ(CGContextConvertRectToDeviceSpace)(ref(), std::bit_cast<CGRect>(rect));
    return std::bit_cast<Cocoa::NSRect>(converted);
}

Cocoa::NSRect CGContext::ConvertToUserSpace(Cocoa::NSRect rect) const {
    if (IsNULL()) return {};
    CGRect converted = QUARTZ(CGContextConvertRectToUserSpace)(ref(), std::bit_cast<CGRect>(rect));
    return std::bit_cast<Cocoa::NSRect>(converted);
}

CGAffineTransform CGContext::CTM() const {
    if (IsNULL()) return CGAffineTransformIdentity();
    return QUARTZ(CGContextGetCTM)(ref());
}

void CGContext::DrawImage(const framework::Ref<CGImage>& image, CGRect rect) {
    if (image) QUARTZ(CGContextDrawImage)(ref(), rect, refOf<CGImageRef>(image));
}

// Fills and strokes in one call when the mode asks for both. FillPath followed by StrokePath
// cannot replace that, because the first call leaves the path empty.
void CGContext::DrawPath(CGPathDrawingMode mode) {
    if (!IsNULL()) QUARTZ(CGContextDrawPath)(ref(), mode);
}

void CGContext::DrawPDFPage(const framework::Ref<CGPDFPage>& page) {
    if (!IsNULL() && holdsReference(page)) QUARTZ(CGContextDrawPDFPage)(ref(), refOf<CGPDFPageRef>(page));
}

void CGContext::DrawShading(const framework::Ref<CGShading>& shading) {
    if (!IsNULL() && holdsReference(shading)) QUARTZ(CGContextDrawShading)(ref(), refOf<CGShadingRef>(shading));
}

void CGContext::EndTransparencyLayer() {
    if (!IsNULL()) QUARTZ(CGContextEndTransparencyLayer)(ref());
}

void CGContext::EOClip() {
    if (!IsNULL()) QUARTZ(CGContextEOClip)(ref());
}

// Uses the even-odd rule where FillPath uses the winding rule. For two concentric circles drawn in
// the same direction, this leaves the inner one as a hole, while FillPath fills it.
void CGContext::EOFillPath() {
    if (!IsNULL()) QUARTZ(CGContextEOFillPath)(ref());
}

void CGContext::FillEllipseInRect(CGRect rect) {
    if (!IsNULL()) QUARTZ(CGContextFillEllipseInRect)(ref(), rect);
}

void CGContext::FillPath() {
    if (!IsNULL()) QUARTZ(CGContextFillPath)(ref());
}

void CGContext::FillRect(CGRect rect) {
    if (!IsNULL()) QUARTZ(CGContextFillRect)(ref(), rect);
}

void CGContext::FillRects(const std::optional<std::vector<CGRect>>& rects) {
    if (IsNULL()) return;
    auto fill = QUARTZ(CGContextFillRects);
    auto block = RectsToMemoryBlock(rects);
    fill(ref(), reinterpret_cast<const CGRect*>(block->Data()), rects->size());
}

void CGContext::Flush() {
    if (!IsNULL()) QUARTZ(CGContextFlush)(ref());
}

// False has two meanings, a path with content or no context at all, so it does not prove that
// there is a path.
bool CGContext::IsPathEmpty() const { return !IsNULL() && QUARTZ(CGContextIsPathEmpty)(ref()); }

void CGContext::MoveToPoint(double x, double y) {
    if (!IsNULL()) QUARTZ(CGContextMoveToPoint)(ref(), x, y);
}

CGRect CGContext::PathBoundingBox() const {
    if (IsNULL()) return CGRectNull();
    return QUARTZ(CGContextGetPathBoundingBox)(ref());
}

bool CGContext::PathContainsPoint(CGPoint point, CGPathDrawingMode mode) const {
    return !IsNULL() && QUARTZ(CGContextPathContainsPoint)(ref(), point, mode);
}

CGPoint CGContext::PathCurrentPoint() const {
    if (IsNULL()) return CGPointMake(0, 0);
    return QUARTZ(CGContextGetPathCurrentPoint)(ref());
}

// The outline is computed from the line width, cap, join and dash in force now; changing them
// afterwards does not alter the new path.
void CGContext::ReplacePathWithStrokedPath() {
    if (!IsNULL()) QUARTZ(CGContextReplacePathWithStrokedPath)(ref());
}

void CGContext::RestoreGState() {
    if (!IsNULL()) QUARTZ(CGContextRestoreGState)(ref());
}

// The angle is in radians: a quarter turn is about 1.5708, not 90.
void CGContext::RotateCTM(double angle) {
    if (!IsNULL()) QUARTZ(CGContextRotateCTM)(ref(), angle);
}

// Pushes a copy of the graphics state that one RestoreGState pops, so the calls must balance. The
// current path is not part of that state and survives a restore unchanged.
void CGContext::SaveGState() {
    if (!IsNULL()) QUARTZ(CGContextSaveGState)(ref());
}

void CGContext::ScaleCTM(double sx, double sy) {
    if (!IsNULL()) QUARTZ(CGContextScaleCTM)(ref(), sx, sy);
}

void CGContext::SetAlpha(float alpha) {
    if (!IsNULL()) QUARTZ(CGContextSetAlpha)(ref(), alpha);
}

void CGContext::SetBlendMode(CGBlendMode mode) { QUARTZ(CGContextSetBlendMode)(ref(), mode); }

void CGContext::SetFillColor(const framework::Ref<CGColor>& color) {
    if (!IsNULL() && holdsReference(color)) QUARTZ(CGContextSetFillColorWithColor)(ref(), refOf<CGColorRef>(color));
}

void CGContext::SetFillColor(framework::Color c, double alpha) {
    uint32_t packed = c.Packed();
    QUARTZ(CGContextSetRGBFillColor)(ref(), fraction(packed, 16), fraction(packed, 8), fraction(packed, 0), alpha);
}

void CGContext::SetFillPattern(const framework::Ref<CGPattern>& pattern,
                               const std::optional<std::vector<double>>& components) {
    SetPattern("CGContextSetFillPattern", pattern, components);
}

void CGContext::SetFlatness(double flatness) {
    if (!IsNULL()) QUARTZ(CGContextSetFlatness)(ref(), flatness);
}

void CGContext::SetFont(const framework::Ref<CGFont>& font) {
    if (font) QUARTZ(CGContextSetFont)(ref(), refOf<CGFontRef>(font));
}

void CGContext::SetFontSize(double size) { QUARTZ(CGContextSetFontSize)(ref(), size); }

void CGContext::SetLineCap(CGLineCap cap) { QUARTZ(CGContextSetLineCap)(ref(), cap); }

void CGContext::SetLineDash(double phase, const std::optional<std::vector<double>>& lengths, uint32_t count) {
    // Built before Quartz is bound, so nil lengths raise here. Empty lengths give a nil block and
    // a passed count of 0, which Quartz takes as a solid line.
    auto block = CFloatArray(present(lengths));
    auto setDash = QUARTZ(CGContextSetLineDash);
    // Quartz reads count lengths: never more than the array holds.
    size_t passed = std::min<size_t>(count, lengths->size());
    // With three lengths, a count of 5 passes 3 and a count of 2 passes 2, which leaves the third
    // length out of the dash.
    setDash(ref(), phase, block ? reinterpret_cast<const CGFloat*>(block->Data()) : nullptr, passed);
}

void CGContext::SetLineJoin(CGLineJoin join) { QUARTZ(CGContextSetLineJoin)(ref(), join); }

void CGContext::SetLineWidth(double width) { QUARTZ(CGContextSetLineWidth)(ref(), width); }

void CGContext::SetMiterLimit(double limit) { QUARTZ(CGContextSetMiterLimit)(ref(), limit); }

void CGContext::SetPatternPhase(CGSize phase) { QUARTZ(CGContextSetPatternPhase)(ref(), phase); }

void CGContext::SetRenderingIntent(CGColorRenderingIntent intent) { QUARTZ(CGContextSetRenderingIntent)(ref(), intent); }

void CGContext::SetSAllowsAntialiasing(bool allows) { QUARTZ(CGContextSetAllowsAntialiasing)(ref(), allows); }

void CGContext::SetShadow(CGSize offset, double blur) {
    if (!IsNULL()) QUARTZ(CGContextSetShadow)(ref(), offset, blur);
}

// The colour is not tested with holdsReference as in SetFillColor and SetStrokeColor: skipping the
// call would leave the previous shadow on, whereas a null colour removes it.
void CGContext::SetShadow(CGSize offset, double blur, const framework::Ref<CGColor>& color) {
    if (!IsNULL()) QUARTZ(CGContextSetShadowWithColor)(ref(), offset, blur, refOf<CGColorRef>(color));
}

void CGContext::SetShouldAntialias(bool should) { QUARTZ(CGContextSetShouldAntialias)(ref(), should); }

void CGContext::SetShouldSmoothFonts(bool should) { QUARTZ(CGContextSetShouldSmoothFonts)(ref(), should); }

void CGContext::SetStrokeColor(const framework::Ref<CGColor>& color) {
    if (!IsNULL() && holdsReference(color)) QUARTZ(CGContextSetStrokeColorWithColor)(ref(), refOf<CGColorRef>(color));
}

void CGContext::SetStrokeColor(framework::Color c, double alpha) {
    uint32_t packed = c.Packed();
    QUARTZ(CGContextSetRGBStrokeColor)(ref(), fraction(packed, 16), fraction(packed, 8), fraction(packed, 0), alpha);
}

void CGContext::SetStrokePattern(const framework::Ref<CGPattern>& pattern,
                                 const std::optional<std::vector<double>>& components) {
    SetPattern("CGContextSetStrokePattern", pattern, components);
}

void CGContext::SetTextMatrix(CGAffineTransform transform) { ::CGContextSetTextMatrix(ref(), transform); }

// The position is stored as the translation part of the text matrix, so a later SetTextMatrix
// overwrites it. Set the matrix first and the position second.
void CGContext::SetTextPosition(float x, float y) { ::CGContextSetTextPosition(ref(), x, y); }

void CGContext::ShowText(const framework::String& text) {
    auto show = QUARTZ(CGContextShowText);
    std::string bytes = text.Bytes();  // its own zero-terminated copy, released on every exit
    // The length is counted in bytes, not characters, and is passed explicitly, so a zero byte
    // inside the text does not end it.
    show(ref(), bytes.c_str(), bytes.size());
}

void CGContext::StrokeEllipseInRect(CGRect rect) {
    if (!IsNULL()) QUARTZ(CGContextStrokeEllipseInRect)(ref(), rect);
}

void CGContext::StrokeLineSegments(const std::optional<std::vector<CGPoint>>& points) {
    if (IsNULL()) return;
    auto stroke = QUARTZ(CGContextStrokeLineSegments);
    auto block = PointsToMemoryBlock(points);
    // Four points pass 4 and draw two segments, first to second and third to fourth; unlike
    // AddLines, nothing joins the second to the third.
    stroke(ref(), reinterpret_cast<const CGPoint*>(block->Data()), points->size());
}

void CGContext::StrokePath() {
    if (!IsNULL()) QUARTZ(CGContextStrokePath)(ref());
}

void CGContext::StrokeRect(CGRect rect) {
    if (!IsNULL()) QUARTZ(CGContextStrokeRect)(ref(), rect);
}

void CGContext::StrokeRect(CGRect rect, double width) {
    // Written as a test for above 0, so a NaN width is rejected along with zero and negative ones.
    if (!IsNULL() && width > 0) QUARTZ(CGContextStrokeRectWithWidth)(ref(), rect, width);
}

void CGContext::TranslateCTM(double tx, double ty) {
    if (!IsNULL()) QUARTZ(CGContextTranslateCTM)(ref(), tx, ty);
}

CGInterpolationQuality CGContext::InterpolationQuality() const { return QUARTZ(CGContextGetInterpolationQuality)(ref()); }

void CGContext::SetInterpolationQuality(CGInterpolationQuality quality) {
    QUARTZ(CGContextSetInterpolationQuality)(ref(), quality);
}

CFTypeID CGContext::ClassID() {
    // Quartz is asked once, at the first call; later calls reuse the stored number.
    static const CFTypeID id = ::CGContextGetTypeID();
    return id;
}

// Nil and empty differ: nil raises, while empty answers a nil block that the caller must test
// before reading its data.
framework::Ref<framework::MemoryBlock> CGContext::CFloatArray(const std::optional<std::vector<double>>& values) {
    if (present(values).empty()) return nullptr;
    auto block = framework::New<framework::MemoryBlock>(values->size() * sizeof(CGFloat));
    for (std::size_t i = 0; i < values->size(); ++i) {
        // Values are converted one at a time because CGFloat is narrower than double on 32-bit
        // platforms, where a plain memory copy would give wrong numbers.
        reinterpret_cast<CGFloat*>(block->Data())[i] = (*values)[i];
        // Control goes to the scheduler after each element, so other code may run before the array
        // is complete; the caller's values must stay unchanged until then.
        framework::YieldToScheduler();
    }
    return block;
}

// Quartz reads as many components as the pattern's space needs: the array is padded with zeros to the most
// any space reads, so it never reads past it.
void CGContext::SetPattern(const char* function, const framework::Ref<CGPattern>& pattern,
                           const std::optional<std::vector<double>>& components) {
    // This test precedes the one for the pattern: empty components return quietly even when the
    // pattern is nil, and nil components raise first.
    if (present(components).empty()) return;
    if (!pattern) throw framework::NilObjectException("");
    // Works on a copy, so the caller's array keeps its length. Grey and alpha {0.5, 1} become
    // {0.5, 1, 0, 0, 0}, while an array of six values passes whole. The copy is never empty, so
    // the block below is never nil.
    std::vector<double> padded = *components;
    if (padded.size() < kMostPatternComponents) padded.resize(kMostPatternComponents, 0.0);
    auto block = CFloatArray(padded);
    // The fill function's type serves for both names, since the stroke function has the same
    // signature. Another name may be passed only if its function matches too.
    auto set = QuartzFunction<decltype(::CGContextSetFillPattern)>(function);
    set(ref(), refOf<CGPatternRef>(pattern), reinterpret_cast<const CGFloat*>(block->Data()));
}

}  // namespace CoreGraphics
