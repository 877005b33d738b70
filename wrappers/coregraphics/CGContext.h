#pragma once
#include <optional>
#include <vector>

#include "platform/framework/Color.h"
#include "platform/framework/MemoryBlock.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/coregraphics/CGColor.h"
#include "wrappers/coregraphics/CGFont.h"
#include "wrappers/coregraphics/CGPDFPage.h"
#include "wrappers/coregraphics/CGPath.h"
#include "wrappers/coregraphics/CGPattern.h"
#include "wrappers/coregraphics/CGShading.h"
#include "wrappers/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

class CGImage;

// The platform's enumerations, whose values pass to Quartz unchanged.
using CGPathDrawingMode = ::CGPathDrawingMode;
using CGBlendMode = ::CGBlendMode;
using CGLineCap = ::CGLineCap;
using CGLineJoin = ::CGLineJoin;
using CGColorRenderingIntent = ::CGColorRenderingIntent;
using CGInterpolationQuality = ::CGInterpolationQuality;

// A Quartz drawing context. Each member binds its Quartz function by name and calls it once. A wrapper
// without a context calls nothing for the guarded members and answers their empty value; the setters of the
// drawing parameters pass the reference on unchanged, nil included.
class CGContext : public CoreFoundation::CFType {
public:
    CGContext() = default;
    CGContext(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    void AddArc(double x, double y, double radius, double startAngle, double endAngle, int32_t clockwise);
    void AddArcToPoint(double x1, double y1, double x2, double y2, double radius);
    void AddCurveToPoint(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y);
    void AddEllipseInRect(CGRect rect);
    // A nil array raises NilObjectException; an empty one does nothing.
    void AddLines(const std::optional<std::vector<CGPoint>>& points);
    void AddLineToPoint(double x, double y);
    void AddPath(const framework::Ref<CGPath>& path);
    void AddQuadCurveToPoint(double cpx, double cpy, double x, double y);
    void AddRect(CGRect rect);
    void AddRects(const std::optional<std::vector<CGRect>>& rects);
    void BeginPath();
    void BeginTransparencyLayer();
    void Clear(CGRect rect);
    void Clip();
    CGRect ClipBoundingBox() const;  // CGRectNull without a context
    void ClipToMask(CGRect rect, const framework::Ref<CGImage>& mask);
    void ClipToRect(CGRect rect);
    void ClipToRects(const std::optional<std::vector<CGRect>>& rects);
    void ClosePath();
    void ConcatCTM(CGAffineTransform transform);
    Cocoa::NSRect ConvertToDeviceSpace(Cocoa::NSRect rect) const;  // all zeros without a context
    Cocoa::NSRect ConvertToUserSpace(Cocoa::NSRect rect) const;
    CGAffineTransform CTM() const;  // the identity without a context
    void DrawImage(const framework::Ref<CGImage>& image, CGRect rect);  // a nil image draws nothing
    void DrawPath(CGPathDrawingMode mode);
    void DrawPDFPage(const framework::Ref<CGPDFPage>& page);
    void DrawShading(const framework::Ref<CGShading>& shading);
    void EndTransparencyLayer();
    void EOClip();
    void EOFillPath();
    void FillEllipseInRect(CGRect rect);
    void FillPath();
    void FillRect(CGRect rect);
    // An empty array fills nothing but still reaches Quartz.
    void FillRects(const std::optional<std::vector<CGRect>>& rects);
    void Flush();
    bool IsPathEmpty() const;  // False without a context
    void MoveToPoint(double x, double y);
    CGRect PathBoundingBox() const;  // CGRectNull without a context
    bool PathContainsPoint(CGPoint point, CGPathDrawingMode mode) const;
    CGPoint PathCurrentPoint() const;  // (0, 0) without a context
    void ReplacePathWithStrokedPath();
    void RestoreGState();
    void RotateCTM(double angle);
    void SaveGState();
    void ScaleCTM(double sx, double sy);
    void SetAlpha(float alpha);
    void SetBlendMode(CGBlendMode mode);
    void SetFillColor(const framework::Ref<CGColor>& color);
    // The colour's red, green and blue bytes as fractions of 255; its top byte is not used.
    void SetFillColor(framework::Color c, double alpha);
    // Raises NilObjectException for a nil pattern or components; empty components set nothing.
    void SetFillPattern(const framework::Ref<CGPattern>& pattern, const std::optional<std::vector<double>>& components);
    void SetFlatness(double flatness);
    void SetFont(const framework::Ref<CGFont>& font);  // a nil font changes nothing
    void SetFontSize(double size);
    void SetLineCap(CGLineCap cap);
    // Raises NilObjectException for nil lengths; at most the lengths given are passed, whatever count says.
    void SetLineDash(double phase, const std::optional<std::vector<double>>& lengths, uint32_t count);
    void SetLineJoin(CGLineJoin join);
    void SetLineWidth(double width);
    void SetMiterLimit(double limit);
    void SetPatternPhase(CGSize phase);
    void SetRenderingIntent(CGColorRenderingIntent intent);
    void SetSAllowsAntialiasing(bool allows);
    void SetShadow(CGSize offset, double blur);
    // A colour that is nil or holds none turns the shadow off.
    void SetShadow(CGSize offset, double blur, const framework::Ref<CGColor>& color);
    void SetShouldAntialias(bool should);
    void SetShouldSmoothFonts(bool should);
    void SetStrokeColor(const framework::Ref<CGColor>& color);
    void SetStrokeColor(framework::Color c, double alpha);
    void SetStrokePattern(const framework::Ref<CGPattern>& pattern, const std::optional<std::vector<double>>& components);
    void SetTextMatrix(CGAffineTransform transform);
    void SetTextPosition(float x, float y);
    // The text's bytes as stored, without conversion.
    void ShowText(const framework::String& text);
    void StrokeEllipseInRect(CGRect rect);
    // Pairs of points, one segment each; the count passed is the number of points.
    void StrokeLineSegments(const std::optional<std::vector<CGPoint>>& points);
    void StrokePath();
    void StrokeRect(CGRect rect);
    void StrokeRect(CGRect rect, double width);  // a width that is not above 0 strokes nothing
    void TranslateCTM(double tx, double ty);

    CGInterpolationQuality InterpolationQuality() const;
    void SetInterpolationQuality(CGInterpolationQuality quality);

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGContext"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    CGContextRef ref() const { return static_cast<CGContextRef>(const_cast<void*>(Reference())); }

private:
    // The values as one native array of Quartz floats; nil for none. Raises NilObjectException for nil.
    static framework::Ref<framework::MemoryBlock> CFloatArray(const std::optional<std::vector<double>>& values);
    void SetPattern(const char* function, const framework::Ref<CGPattern>& pattern,
                    const std::optional<std::vector<double>>& components);
};

}  // namespace CoreGraphics
