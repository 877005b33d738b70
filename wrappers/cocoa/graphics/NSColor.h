#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/framework/Color.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSColorspace;
class NSDictionary;
class NSImage;
class NSPasteboard;

// A native colour. Its framework colour is computed from the native components once and kept.
class NSColor : public NSObject {
public:
    // Answers a colour of the class it is given, not retained.
    using ClassMethodDelegate = std::function<objc::Id(objc::ClassRef)>;
    enum NSControlTint : int32_t {
        NSDefaultControlTint = 0,
        NSBlueControlTint = 1,
        NSGraphiteControlTint = 6,
        NSClearControlTint = 7
    };

    using NSObject::NSObject;
    NSColor() = default;
    // The calibrated RGB colour of the framework colour, its transparency byte giving the alpha. The
    // alpha argument is the framework's signature only: callers pass 1.0 and it changes nothing.
    NSColor(framework::Color color, double alpha);
    virtual void Constructor(framework::Color color, double alpha);
    using NSObject::Constructor;

    // The framework colour of the calibrated RGB form (or of the colour itself when it has none), each
    // channel clamped to 0-255; read natively once per wrapper.
    framework::Color ColorValue() const;
    virtual framework::Color Operator_ConvertColor() const { return ColorValue(); }
    // Makes this empty wrapper the colour of the framework colour.
    virtual void Operator_Convert(framework::Color color);
    using NSObject::Operator_Convert;
    framework::Variant VariantValue() const override;  // a Color value, not the wrapper

    // The colour in another space: this very wrapper when the platform answers the same colour, nil for none.
    virtual framework::Ref<NSColor> ConvertColorspace(const framework::String& spaceName);
    virtual framework::Ref<NSColor> ConvertColorspace(const framework::String& spaceName,
                                                      const framework::Ref<NSDictionary>& deviceDescription);
    virtual framework::Ref<NSColor> ConvertColorspace(const framework::Ref<NSColorspace>& space);

    // Components; a component the colour's model lacks raises ObjCException.
    virtual float AlphaComponent() const;
    virtual float BlackComponent() const;
    virtual float BlueComponent() const;
    virtual float BrightnessComponent() const;
    virtual float CyanComponent() const;
    virtual float GreenComponent() const;
    virtual float HueComponent() const;
    virtual float MagentaComponent() const;
    virtual float RedComponent() const;
    virtual float SaturationComponent() const;
    virtual float WhiteComponent() const;
    virtual float YellowComponent() const;
    virtual void GetRGBA(float& red, float& green, float& blue, float& alpha) const;
    virtual void GetHSBA(float& hue, float& saturation, float& brightness, float& alpha) const;
    virtual void GetCMYKA(float& cyan, float& magenta, float& yellow, float& black, float& alpha) const;
    virtual void GetWA(float& white, float& alpha) const;
    virtual int32_t NumberOfComponents() const;
    virtual std::vector<float> Components() const;  // in the native order, alpha last

    static framework::Ref<NSColor> ColorWithRGB(float red, float green, float blue, float alpha);
    static framework::Ref<NSColor> ColorWithRGBACalibrated(float red, float green, float blue, float alpha);
    static framework::Ref<NSColor> ColorWithSRGB(float red, float green, float blue, float alpha);
    static framework::Ref<NSColor> colorWithHSB(float hue, float saturation, float brightness, float alpha);
    static framework::Ref<NSColor> ColorWithHSBACalibrated(float hue, float saturation, float brightness, float alpha);
    static framework::Ref<NSColor> colorWithCMYK(float cyan, float magenta, float yellow, float black, float alpha);
    static framework::Ref<NSColor> ColorWithWA(float white, float alpha);
    static framework::Ref<NSColor> ColorWithWACalibrated(float white, float alpha);
    static framework::Ref<NSColor> GenericGamma22Color(float white, float alpha);

    // Named colours: a new wrapper on every call, also of nothing when the platform answers none.
    static framework::Ref<NSColor> AlternateSelectedControlColor();
    static framework::Ref<NSColor> AlternateSelectedControlTextColor();
    static framework::Ref<NSColor> Black();
    static framework::Ref<NSColor> Blue();
    static framework::Ref<NSColor> Brown();
    static framework::Ref<NSColor> Clear();
    static framework::Ref<NSColor> Cyan();
    static framework::Ref<NSColor> DarkGray();
    static framework::Ref<NSColor> Gray();
    static framework::Ref<NSColor> Green();
    static framework::Ref<NSColor> LightGray();
    static framework::Ref<NSColor> Magenta();
    static framework::Ref<NSColor> Orange();
    static framework::Ref<NSColor> Purple();
    static framework::Ref<NSColor> Red();
    static framework::Ref<NSColor> White();
    static framework::Ref<NSColor> Yellow();

    // System colours: nil when the platform answers none; the label colours need 10.10, the under-page
    // colour 10.8, and send nothing below.
    static framework::Ref<NSColor> ControlBackgroundColor();
    static framework::Ref<NSColor> ControlColor();
    static framework::Ref<NSColor> ControlDarkShadowColor();
    static framework::Ref<NSColor> ControlHighlightColor();
    static framework::Ref<NSColor> ControlLightHighlightColor();
    static framework::Ref<NSColor> ControlShadowColor();
    static framework::Ref<NSColor> ControlTextColor();
    static framework::Ref<NSColor> ControlTextColorDisabled();
    static framework::Ref<NSColor> GridColor();
    static framework::Ref<NSColor> HeaderColor();
    static framework::Ref<NSColor> HeaderTextColor();
    static framework::Ref<NSColor> HighlightColor();
    static framework::Ref<NSColor> KeyboardFocusIndicatorColor();
    static framework::Ref<NSColor> KnobColor();
    static framework::Ref<NSColor> LabelColor();
    static framework::Ref<NSColor> ScrollBarColor();
    static framework::Ref<NSColor> SecondaryLabelColor();
    static framework::Ref<NSColor> SecondarySelectedControlColor();
    static framework::Ref<NSColor> SelectedControlColor();
    static framework::Ref<NSColor> SelectedControlTextColor();
    static framework::Ref<NSColor> SelectedKnobColor();
    static framework::Ref<NSColor> SelectedMenuItemColor();
    static framework::Ref<NSColor> SelectedMenuItemTextColor();
    static framework::Ref<NSColor> SelectedTextBackgroundColor();
    static framework::Ref<NSColor> SelectedTextColor();
    static framework::Ref<NSColor> ShadowColor();
    static framework::Ref<NSColor> TextBackgroundColor();
    static framework::Ref<NSColor> TextColor();
    static framework::Ref<NSColor> underPageBackgroundColor();
    static framework::Ref<NSColor> WindowBackgroundColor();
    static framework::Ref<NSColor> WindowFrameColor();
    static framework::Ref<NSColor> WindowFrameTextColor();

    // Tint colours: always a new wrapper, of nothing when the platform answers none.
    static framework::Ref<NSColor> ControlTint(NSControlTint tint);
    static framework::Ref<NSColor> ControlTintDefault();
    static framework::Ref<NSColor> ControlTintBlue();
    static framework::Ref<NSColor> ControlTintGraphite();
    static framework::Ref<NSColor> ControlTintClear();
    static NSControlTint CurrentControlTint();
    static std::vector<framework::Ref<NSColor>> ControlAlternatingRowBackgroundColors();  // empty for none
    static bool IgnoresAlpha();
    static void IgnoresAlpha(bool ignores);

    // Spaces, catalogues and patterns.
    virtual framework::Ref<NSColorspace> ColorSpace() const;
    framework::String ColorSpaceName() const;
    // Nil for an absent space, sending nothing.
    static framework::Ref<NSColor> ColorspaceColor(const framework::Ref<NSColorspace>& space,
                                                   const std::vector<float>& components);
    static framework::Ref<NSColor> CatalogColor(const framework::String& catalogName,
                                                const framework::String& colorName);
    virtual framework::String CatalogNameComponent() const;
    virtual framework::String ColorNameComponent() const;
    virtual framework::String LocalizedCatalogNameComponent() const;
    virtual framework::String LocalizedColorNameComponent() const;
    virtual framework::Ref<NSImage> PatternImage() const;
    static framework::Ref<NSColor> PatternImageColor(const framework::Ref<NSImage>& image);

    // Derived colours.
    virtual framework::Ref<NSColor> BlendedColor(float fraction, const framework::Ref<NSColor>& other) const;
    // The same colour with that alpha; nil when the platform answers none.
    virtual framework::Ref<NSColor> ColorWithAlpha(float alpha) const;
    virtual framework::Ref<NSColor> Highlight(float level) const;
    virtual framework::Ref<NSColor> Shadow(float level) const;

    // Drawing: SetColor and DrawSwatchInRect do nothing without a current graphics context.
    virtual void SetColor();
    virtual void SetFillColor();
    virtual void SetStrokeColor();
    virtual void DrawSwatchInRect(NSRect rect);

    static framework::Ref<NSColor> ColorFromPasteboard(const framework::Ref<NSPasteboard>& pasteboard);
    virtual void WriteToPasteboard(const framework::Ref<NSPasteboard>& pasteboard);

    framework::String ClassName() const override { return "Cocoa.NSColor"; }

private:
    framework::Color ComputeColorValue() const;
    static objc::ClassRef ClassRef();
    static framework::Ref<NSColor> MakeObjectFromClassMethod(const ClassMethodDelegate& getter);
    static framework::Ref<NSColor> Named(const char* classMessage);
    static framework::Ref<NSColor> System(const char* classMessage);
    framework::Ref<NSColor> Converted(objc::Id answer);
    float component(const char* selector) const;
    framework::String text(const char* selector) const;

    mutable framework::Color fwcolor{};
    mutable bool fwcolorcomputed = false;
};

}  // namespace Cocoa
