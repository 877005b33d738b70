#pragma once
#include <cstdint>

#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSAffineTransform;
class NSCharacterSet;
class NSFontDescriptor;
class NSGraphicsContext;

// A native font: a typeface at a point size, with its metrics, glyphs and names. Sizes cross to the
// platform as its CGFloat, except where it takes a 4-byte float itself.
class NSFont : public NSObject {
public:
    // The platform's six-element font matrix (CGFloats here), in this order.
    struct NSFontMatrix {
        objc::CGFloat a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
        friend bool operator==(const NSFontMatrix&, const NSFontMatrix&) = default;
    };
    enum NSFontRenderingMode : int32_t {
        NSFontDefaultRenderingMode = 0,
        NSFontAntialiasedRenderingMode = 1,
        NSFontIntegerAdvancementsRenderingMode = 2,
        NSFontAntialiasedIntegerAdvancementsRenderingMode = 3
    };
    enum NSControlSize : int32_t { NSRegularControlSize = 0, NSSmallControlSize = 1, NSMiniControlSize = 2 };
    enum NSStringEncoding : int32_t {
        NSASCIIStringEncoding = 1,
        NSNEXTSTEPStringEncoding = 2,
        NSJapaneseEUCStringEncoding = 3,
        NSUTF8StringEncoding = 4,
        NSISOLatin1StringEncoding = 5,
        NSSymbolStringEncoding = 6,
        NSNonLossyASCIIStringEncoding = 7,
        NSShiftJISStringEncoding = 8,
        NSISOLatin2StringEncoding = 9,
        NSUnicodeStringEncoding = 10,
        NSWindowsCP1251StringEncoding = 11,
        NSWindowsCP1252StringEncoding = 12,
        NSWindowsCP1253StringEncoding = 13,
        NSWindowsCP1254StringEncoding = 14,
        NSWindowsCP1250StringEncoding = 15,
        NSISO2022JPStringEncoding = 21,
        NSMacOSRomanStringEncoding = 30
    };

    using NSObject::NSObject;

    // The standard fonts; nil when the platform has none.
    static framework::Ref<NSFont> SystemFontOfSize(double size);
    static framework::Ref<NSFont> BoldSystemFontOfSize(double size);
    static framework::Ref<NSFont> ControlContentFontOfSize(double size);
    static framework::Ref<NSFont> LabelFont(float size);
    static framework::Ref<NSFont> MenuBarFont(float size);
    static framework::Ref<NSFont> MenuFont(float size);
    static framework::Ref<NSFont> MessageFont(float size);
    static framework::Ref<NSFont> PaletteFont(float size);
    static framework::Ref<NSFont> TitleBarFont(float size);
    static framework::Ref<NSFont> ToolTipsFont(float size);
    static framework::Ref<NSFont> UserFixedPitchFont(float size);
    static framework::Ref<NSFont> UserFont(float size);

    // Nil, without an exception, for a name that no installed font has.
    static framework::Ref<NSFont> FontWithName(const framework::String& name, float size);
    static framework::Ref<NSFont> FontWithName(const framework::String& name, NSFontMatrix matrix);
    // NilObjectException for a nil descriptor or transform, before anything is sent.
    static framework::Ref<NSFont> FontWithDescriptor(const framework::Ref<NSFontDescriptor>& descriptor, float size);
    static framework::Ref<NSFont> FontWithDescriptor(const framework::Ref<NSFontDescriptor>& descriptor,
                                                     const framework::Ref<NSAffineTransform>& transform);

    static double SystemFontSize();
    static double SmallSystemFontSize();
    static float LabelFontSize();
    static float SystemFontSizeForControlSize(NSControlSize controlSize);
    // Nil (or a wrapper of nothing) restores the platform's default.
    static void SetUserFont(const framework::Ref<NSFont>& font);
    static void SetUserFixedPitchFont(const framework::Ref<NSFont>& font);

    virtual NSSize AdvancementForGlyph(uint32_t glyph) const;
    virtual float Ascender() const;
    virtual NSRect BoundingRectForFont() const;
    virtual NSRect BoundingRectForGlyph(uint32_t glyph) const;
    virtual float CapHeight() const;
    virtual framework::Ref<NSCharacterSet> CoveredCharacterSet() const;
    virtual float Descender() const;
    virtual framework::String DisplayName() const;
    virtual framework::String FamilyName() const;
    virtual framework::Ref<NSFontDescriptor> FontDescriptor() const;
    virtual framework::String FontName() const;
    virtual uint32_t GlyphWithName(const framework::String& name) const;
    virtual bool IsFixedPitch() const;
    virtual bool IsVertical() const;
    virtual float ItalicAngle() const;
    virtual float Leading() const;
    // All zeros for a wrapper of nothing.
    virtual NSFontMatrix Matrix() const;
    virtual NSSize MaximumAdvancement() const;
    virtual NSStringEncoding MostCompatibleStringEncoding() const;
    virtual int32_t NumberOfGlyphs() const;
    virtual framework::Ref<NSFont> PrinterFont() const;
    virtual NSFontRenderingMode RenderingMode() const;
    virtual framework::Ref<NSFont> ScreenFont() const;
    virtual framework::Ref<NSFont> ScreenFontWithRenderingMode(NSFontRenderingMode mode) const;
    virtual void Set() const;
    // Nothing is sent for a nil context.
    virtual void Set(const framework::Ref<NSGraphicsContext>& context) const;
    virtual framework::Ref<NSAffineTransform> TextTransform() const;
    virtual float UnderlinePosition() const;
    virtual float UnderlineThickness() const;
    virtual framework::Ref<NSFont> VerticalFont() const;
    virtual float XHeight() const;

    float PointSize() const;

    framework::String ClassName() const override { return "Cocoa.NSFont"; }

private:
    static objc::ClassRef ClassRef();
};

}  // namespace Cocoa
