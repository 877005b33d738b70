/*
 * Wraps the platform's NSColor so framework code can make, convert, read and draw with native
 * colours. Factories send a class message and wrap the autoreleased answer, while instance methods
 * send to the wrapped handle and wrap or narrow what comes back. The framework colour is derived
 * the other way, through a conversion to calibrated RGB, and cached in two mutable fields that
 * must be reset whenever the wrapper is given another colour. Native components are CGFloats and
 * the framework's are floats or bytes, so values are widened going in and narrowed coming out.
 */
#include "wrappers/cocoa/graphics/NSColor.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/graphics/NSColorspace.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/graphics/WrappedElements.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

using framework::Ref;
using framework::String;
using objc::CGFloat;
using objc::Id;

namespace {
// The constant exists for its initialiser: the registration runs during static initialisation,
// before any code here is called by name.
const bool registered = RegisterWrapper<NSColor>("NSColor");

// Dividing by 255 rather than 256 makes the top byte exactly 1.0; 128 gives about 0.502.
CGFloat fromByte(uint8_t byte) { return static_cast<CGFloat>(byte) / 255.0; }

// A native component as a framework channel: out-of-range components are held at the ends rather
// than wrapping round into another colour.
uint8_t channel(CGFloat value) { return static_cast<uint8_t>(std::lround(std::clamp(value * 255.0, 0.0, 255.0))); }
}  // namespace

// The lookup runs on the first call and its answer is kept for the process; C++ makes that
// initialisation happen once even if threads race to it.
objc::ClassRef NSColor::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSColor");
    return cls;
}

// During construction a virtual call cannot reach a derived override, and the qualified name makes
// that plain.
NSColor::NSColor(framework::Color color, double alpha) { NSColor::Constructor(color, alpha); }

// The framework's alpha byte counts transparency and the platform's alpha counts opacity, so the
// byte is inverted first: Alpha 0 becomes 255 and then 1.0, fully opaque, while Alpha 64 becomes
// 191 and then about 0.749. ComputeColorValue applies the opposite inversion, so the two must
// change together.
void NSColor::Constructor(framework::Color color, double /*alpha*/) {
    // The class creator answers an autoreleased colour: the wrapper adds its own reference.
    NSObject::Constructor(
        objc::send<Id>(ClassRef(), "colorWithCalibratedRed:green:blue:alpha:", fromByte(color.Red),
                       fromByte(color.Green), fromByte(color.Blue), fromByte(static_cast<uint8_t>(255 - color.Alpha))),
        false);
}

// Reuses the wrapper for another colour. The old reference is given up before Constructor attaches
// the new one, and the 1.0 passed on has no effect, because the opacity comes from the colour's
// own Alpha byte.
void NSColor::Operator_Convert(framework::Color color) {
    Release();
    // Constructor does not touch this flag; left set, ColorValue would go on answering the
    // previous colour.
    fwcolorcomputed = false;
    Constructor(color, 1.0);
}

// Later calls on the same wrapper repeat the first reading, even for a system colour the platform
// has since changed; a new wrapper reads afresh.
framework::Color NSColor::ColorValue() const {
    if (!fwcolorcomputed) {
        // The flag is set only after the computation returns, so if a native call throws, nothing
        // is marked as cached and the next call tries again.
        fwcolor = ComputeColorValue();
        fwcolorcomputed = true;
    }
    return fwcolor;
}

// Converts first because the platform reads red, green and blue only from an RGB colour; a grey or
// CMYK colour would otherwise raise.
framework::Color NSColor::ComputeColorValue() const {
    // The cast is needed because the conversion may hand back this very wrapper as a mutable Ref,
    // which keeps ConvertColorspace from being const.
    auto calibrated = const_cast<NSColor*>(this)->ConvertColorspace("NSCalibratedRGBColorSpace");
    // The fallback covers both a null Ref and a wrapper of nothing. The chosen handle is a bare
    // pointer, so calibrated has to stay in scope until the send below is done.
    Id source = calibrated && calibrated->Operator_Compare(nullptr) != 0 ? calibrated->id() : Operator_Convert();
    CGFloat red = 0, green = 0, blue = 0, alpha = 0;
    objc::send(source, "getRed:green:blue:alpha:", &red, &green, &blue, &alpha);
    // Opacity turns back into transparency here: a native alpha of 0.25 gives 0.75 * 255 = 191.25,
    // stored as 191. Rounding to nearest also brings a byte that went through fromByte back to
    // itself.
    return framework::Color::RGB(channel(red), channel(green), channel(blue), channel(1.0 - alpha));
}

// Goes through ColorValue, so it shares the cached reading.
framework::Variant NSColor::VariantValue() const { return framework::Variant(ColorValue()); }

// Shared ending of the three conversions. The platform may answer the receiver itself when no
// conversion is needed, and comparing handles catches that without making a second wrapper. That
// path uses shared_from_this, so the wrapper must already be owned by a Ref. Any other answer is
// autoreleased, and false makes the new wrapper take its own reference.
Ref<NSColor> NSColor::Converted(Id answer) {
    if (!answer) return nullptr;
    if (answer == Operator_Convert()) return std::static_pointer_cast<NSColor>(shared_from_this());
    return framework::New<NSColor>(answer, false);
}

Ref<NSColor> NSColor::ConvertColorspace(const String& spaceName) {
    // The native string is held in a local so that it outlives the send that uses it.
    objc::Owned name = objc::toNSString(spaceName);
    return Converted(objc::send<Id>(Operator_Convert(), "colorUsingColorSpaceName:", name.get()));
}

Ref<NSColor> NSColor::ConvertColorspace(const String& spaceName, const Ref<NSDictionary>& deviceDescription) {
    objc::Owned name = objc::toNSString(spaceName);
    return Converted(objc::send<Id>(Operator_Convert(), "colorUsingColorSpaceName:device:", name.get(),
                                    NativeOf(deviceDescription.get())));
}

// Takes a colour space object instead of a name, which also reaches spaces that have no predefined
// name, such as one made from an ICC profile.
Ref<NSColor> NSColor::ConvertColorspace(const Ref<NSColorspace>& space) {
    return Converted(objc::send<Id>(Operator_Convert(), "colorUsingColorSpace:", NativeOf(space.get())));
}

// Shared body of the single-component getters. No conversion is made first, so the caller must
// hold a colour of the right model: one from ColorWithWA has to go through ConvertColorspace
// before its red can be read.
float NSColor::component(const char* selector) const {
    return static_cast<float>(objc::send<CGFloat>(Operator_Convert(), selector));
}

float NSColor::AlphaComponent() const { return component("alphaComponent"); }
float NSColor::BlackComponent() const { return component("blackComponent"); }
float NSColor::BlueComponent() const { return component("blueComponent"); }
float NSColor::BrightnessComponent() const { return component("brightnessComponent"); }
float NSColor::CyanComponent() const { return component("cyanComponent"); }
float NSColor::GreenComponent() const { return component("greenComponent"); }
float NSColor::HueComponent() const { return component("hueComponent"); }
float NSColor::MagentaComponent() const { return component("magentaComponent"); }
float NSColor::RedComponent() const { return component("redComponent"); }
float NSColor::SaturationComponent() const { return component("saturationComponent"); }
float NSColor::WhiteComponent() const { return component("whiteComponent"); }
float NSColor::YellowComponent() const { return component("yellowComponent"); }

namespace {
// The platform writes CGFloats (doubles): each goes through a temporary of that width to the caller's Single.
template <std::size_t N>
void readComponents(Id color, const char* selector, float* (&&out)[N]) {
    // Starting from zero means a send that writes nothing yields zeros and not leftover stack
    // contents.
    CGFloat values[N] = {};
    // Expands to one pointer per element, so with N = 4 the send gets &values[0] to &values[3]. N
    // comes from the caller's braced list and must equal the number of arguments in the selector,
    // which the compiler does not check.
    [&]<std::size_t... I>(std::index_sequence<I...>) { objc::send(color, selector, &values[I]...); }
    (std::make_index_sequence<N>());
    // The caller's floats are written only after the send has returned, so they keep their old
    // values if it throws.
    for (std::size_t i = 0; i < N; ++i) *out[i] = static_cast<float>(values[i]);
}
}  // namespace

// Gives the native numbers as they are, neither converted to RGB first nor clamped, unlike
// ColorValue; an extended-range colour can give values outside 0 to 1.
void NSColor::GetRGBA(float& red, float& green, float& blue, float& alpha) const {
    readComponents(Operator_Convert(), "getRed:green:blue:alpha:", {&red, &green, &blue, &alpha});
}

// The platform expresses hue as a fraction of the circle from 0 to 1, not in degrees: 0.5 is 180
// degrees.
void NSColor::GetHSBA(float& hue, float& saturation, float& brightness, float& alpha) const {
    readComponents(Operator_Convert(), "getHue:saturation:brightness:alpha:", {&hue, &saturation, &brightness, &alpha});
}

void NSColor::GetCMYKA(float& cyan, float& magenta, float& yellow, float& black, float& alpha) const {
    readComponents(Operator_Convert(),
                   "getCyan:magenta:yellow:black:alpha:", {&cyan, &magenta, &yellow, &black, &alpha});
}

void NSColor::GetWA(float& white, float& alpha) const {
    readComponents(Operator_Convert(), "getWhite:alpha:", {&white, &alpha});
}

// The count includes alpha: an RGB colour has 4 and a grey one 2.
int32_t NSColor::NumberOfComponents() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "numberOfComponents"));
}

// The platform fills the buffer without being told its size, so the count must be read from the
// same colour beforehand. An RGB colour gives a count of 4, a buffer of 5 and a result of 4, the
// spare element being left out; a negative count is treated as 0.
std::vector<float> NSColor::Components() const {
    int32_t count = NumberOfComponents();
    std::vector<CGFloat> values(static_cast<std::size_t>(std::max(count, 0)) + 1);  // never an empty buffer
    objc::send(Operator_Convert(), "getComponents:", values.data());
    return std::vector<float>(values.begin(), values.begin() + std::max(count, 0));
}

// The native parameters are CGFloats, so each float is widened explicitly before the send; the
// brace form would refuse a narrowing conversion at compile time. The same pattern serves the
// factories below.
Ref<NSColor> NSColor::ColorWithRGB(float red, float green, float blue, float alpha) {
    return WrapUnowned<NSColor>(objc::send<Id>(ClassRef(), "colorWithDeviceRed:green:blue:alpha:", CGFloat{red},
                                               CGFloat{green}, CGFloat{blue}, CGFloat{alpha}));
}

// Uses the same space as the constructor that takes a framework colour, and the one ColorValue
// converts to.
Ref<NSColor> NSColor::ColorWithRGBACalibrated(float red, float green, float blue, float alpha) {
    return WrapUnowned<NSColor>(objc::send<Id>(ClassRef(), "colorWithCalibratedRed:green:blue:alpha:", CGFloat{red},
                                               CGFloat{green}, CGFloat{blue}, CGFloat{alpha}));
}

Ref<NSColor> NSColor::ColorWithSRGB(float red, float green, float blue, float alpha) {
    return WrapUnowned<NSColor>(objc::send<Id>(ClassRef(), "colorWithSRGBRed:green:blue:alpha:", CGFloat{red},
                                               CGFloat{green}, CGFloat{blue}, CGFloat{alpha}));
}

Ref<NSColor> NSColor::colorWithHSB(float hue, float saturation, float brightness, float alpha) {
    return WrapUnowned<NSColor>(objc::send<Id>(ClassRef(), "colorWithDeviceHue:saturation:brightness:alpha:",
                                               CGFloat{hue}, CGFloat{saturation}, CGFloat{brightness}, CGFloat{alpha}));
}

Ref<NSColor> NSColor::ColorWithHSBACalibrated(float hue, float saturation, float brightness, float alpha) {
    return WrapUnowned<NSColor>(objc::send<Id>(ClassRef(), "colorWithCalibratedHue:saturation:brightness:alpha:",
                                               CGFloat{hue}, CGFloat{saturation}, CGFloat{brightness}, CGFloat{alpha}));
}

// The result carries CMYK components, so GetCMYKA reads it directly while GetRGBA needs a
// converted colour.
Ref<NSColor> NSColor::colorWithCMYK(float cyan, float magenta, float yellow, float black, float alpha) {
    return WrapUnowned<NSColor>(objc::send<Id>(ClassRef(),
                                               "colorWithDeviceCyan:magenta:yellow:black:alpha:", CGFloat{cyan},
                                               CGFloat{magenta}, CGFloat{yellow}, CGFloat{black}, CGFloat{alpha}));
}

// The result is a grey with two components, white and alpha, which GetWA reads back.
Ref<NSColor> NSColor::ColorWithWA(float white, float alpha) {
    return WrapUnowned<NSColor>(
        objc::send<Id>(ClassRef(), "colorWithDeviceWhite:alpha:", CGFloat{white}, CGFloat{alpha}));
}

Ref<NSColor> NSColor::ColorWithWACalibrated(float white, float alpha) {
    return WrapUnowned<NSColor>(
        objc::send<Id>(ClassRef(), "colorWithCalibratedWhite:alpha:", CGFloat{white}, CGFloat{alpha}));
}

Ref<NSColor> NSColor::GenericGamma22Color(float white, float alpha) {
    return WrapUnowned<NSColor>(
        objc::send<Id>(ClassRef(), "colorWithGenericGamma22White:alpha:", CGFloat{white}, CGFloat{alpha}));
}

// Named colours.

Ref<NSColor> NSColor::MakeObjectFromClassMethod(const ClassMethodDelegate& getter) {
    // Checked before anything is created; an empty std::function would otherwise throw its own
    // bad_function_call from the call below.
    if (!getter) throw framework::NilObjectException("MakeObjectFromClassMethod needs a class method");
    auto color = framework::New<NSColor>();
    // The answer goes straight to the base Constructor without a nil test, so callers get a Ref
    // that is never null and must look at the wrapper to learn whether it holds a colour.
    color->NSObject::Constructor(getter(NSClassFromString("NSColor")), false);
    return color;
}

Ref<NSColor> NSColor::Named(const char* classMessage) {
    // The lambda keeps only the pointer to the message name, which is enough because it is called
    // before this function returns.
    return MakeObjectFromClassMethod([classMessage](objc::ClassRef cls) { return objc::send<Id>(cls, classMessage); });
}

Ref<NSColor> NSColor::AlternateSelectedControlColor() { return Named("alternateSelectedControlColor"); }
Ref<NSColor> NSColor::AlternateSelectedControlTextColor() { return Named("alternateSelectedControlTextColor"); }
Ref<NSColor> NSColor::Black() { return Named("blackColor"); }
Ref<NSColor> NSColor::Blue() { return Named("blueColor"); }
Ref<NSColor> NSColor::Brown() { return Named("brownColor"); }
Ref<NSColor> NSColor::Clear() { return Named("clearColor"); }
Ref<NSColor> NSColor::Cyan() { return Named("cyanColor"); }
Ref<NSColor> NSColor::DarkGray() { return Named("darkGrayColor"); }
Ref<NSColor> NSColor::Gray() { return Named("grayColor"); }
Ref<NSColor> NSColor::Green() { return Named("greenColor"); }
Ref<NSColor> NSColor::LightGray() { return Named("lightGrayColor"); }
Ref<NSColor> NSColor::Magenta() { return Named("magentaColor"); }
Ref<NSColor> NSColor::Orange() { return Named("orangeColor"); }
Ref<NSColor> NSColor::Purple() { return Named("purpleColor"); }
Ref<NSColor> NSColor::Red() { return Named("redColor"); }
Ref<NSColor> NSColor::White() { return Named("whiteColor"); }
Ref<NSColor> NSColor::Yellow() { return Named("yellowColor"); }

// System colours.

Ref<NSColor> NSColor::System(const char* classMessage) {
    // Differs from Named in how a missing colour shows: here the Ref itself is nil, there it is a
    // wrapper of nothing.
    return WrapUnowned<NSColor>(objc::send<Id>(ClassRef(), classMessage));
}

Ref<NSColor> NSColor::ControlBackgroundColor() { return System("controlBackgroundColor"); }
Ref<NSColor> NSColor::ControlColor() { return System("controlColor"); }
Ref<NSColor> NSColor::ControlDarkShadowColor() { return System("controlDarkShadowColor"); }
Ref<NSColor> NSColor::ControlHighlightColor() { return System("controlHighlightColor"); }
Ref<NSColor> NSColor::ControlLightHighlightColor() { return System("controlLightHighlightColor"); }
Ref<NSColor> NSColor::ControlShadowColor() { return System("controlShadowColor"); }
Ref<NSColor> NSColor::ControlTextColor() { return System("controlTextColor"); }
// The one system colour here whose selector is ordered differently from the method name.
Ref<NSColor> NSColor::ControlTextColorDisabled() { return System("disabledControlTextColor"); }
Ref<NSColor> NSColor::GridColor() { return System("gridColor"); }
Ref<NSColor> NSColor::HeaderColor() { return System("headerColor"); }
Ref<NSColor> NSColor::HeaderTextColor() { return System("headerTextColor"); }
Ref<NSColor> NSColor::HighlightColor() { return System("highlightColor"); }
Ref<NSColor> NSColor::KeyboardFocusIndicatorColor() { return System("keyboardFocusIndicatorColor"); }
Ref<NSColor> NSColor::KnobColor() { return System("knobColor"); }
// Without the version test an older system would be sent a selector it does not know, which
// raises. Callers must be ready for nil.
Ref<NSColor> NSColor::LabelColor() { return SystemVersion::IsAtLeast10_10() ? System("labelColor") : nullptr; }
Ref<NSColor> NSColor::ScrollBarColor() { return System("scrollBarColor"); }
Ref<NSColor> NSColor::SecondaryLabelColor() {
    return SystemVersion::IsAtLeast10_10() ? System("secondaryLabelColor") : nullptr;
}
Ref<NSColor> NSColor::SecondarySelectedControlColor() { return System("secondarySelectedControlColor"); }
Ref<NSColor> NSColor::SelectedControlColor() { return System("selectedControlColor"); }
Ref<NSColor> NSColor::SelectedControlTextColor() { return System("selectedControlTextColor"); }
Ref<NSColor> NSColor::SelectedKnobColor() { return System("selectedKnobColor"); }
Ref<NSColor> NSColor::SelectedMenuItemColor() { return System("selectedMenuItemColor"); }
Ref<NSColor> NSColor::SelectedMenuItemTextColor() { return System("selectedMenuItemTextColor"); }
Ref<NSColor> NSColor::SelectedTextBackgroundColor() { return System("selectedTextBackgroundColor"); }
Ref<NSColor> NSColor::SelectedTextColor() { return System("selectedTextColor"); }
Ref<NSColor> NSColor::ShadowColor() { return System("shadowColor"); }
Ref<NSColor> NSColor::TextBackgroundColor() { return System("textBackgroundColor"); }
Ref<NSColor> NSColor::TextColor() { return System("textColor"); }
// Guarded like the label colours, with an earlier system as its threshold.
Ref<NSColor> NSColor::underPageBackgroundColor() {
    return SystemVersion::IsAtLeast10_8() ? System("underPageBackgroundColor") : nullptr;
}
Ref<NSColor> NSColor::WindowBackgroundColor() { return System("windowBackgroundColor"); }
Ref<NSColor> NSColor::WindowFrameColor() { return System("windowFrameColor"); }
Ref<NSColor> NSColor::WindowFrameTextColor() { return System("windowFrameTextColor"); }

// Tints and class-wide settings.

Ref<NSColor> NSColor::ControlTint(NSControlTint tint) {
    // Going through uint32_t stops sign extension: a tint of -1 would be sent as 4294967295 and
    // not as the largest 64-bit value. The four named tints are the same either way.
    return framework::New<NSColor>(
        objc::send<Id>(ClassRef(), "colorForControlTint:", static_cast<objc::NSUInteger>(static_cast<uint32_t>(tint))),
        false);
}

Ref<NSColor> NSColor::ControlTintDefault() { return ControlTint(NSDefaultControlTint); }
Ref<NSColor> NSColor::ControlTintBlue() { return ControlTint(NSBlueControlTint); }
Ref<NSColor> NSColor::ControlTintGraphite() { return ControlTint(NSGraphiteControlTint); }
Ref<NSColor> NSColor::ControlTintClear() { return ControlTint(NSClearControlTint); }

// The native value is narrowed without a check, so a tint the enum does not name comes through as
// its bare number.
NSColor::NSControlTint NSColor::CurrentControlTint() {
    return static_cast<NSControlTint>(objc::send<objc::NSUInteger>(ClassRef(), "currentControlTint"));
}

// The platform answers an array of colours meant to be repeated in order down the rows of a list
// or table.
std::vector<Ref<NSColor>> NSColor::ControlAlternatingRowBackgroundColors() {
    return WrappedElements<NSColor>(objc::send<Id>(ClassRef(), "controlAlternatingRowBackgroundColors"));
}

bool NSColor::IgnoresAlpha() { return FromBOOL(objc::send<objc::BOOL>(ClassRef(), "ignoresAlpha")); }

// Sent to the class, so it changes the setting for the whole process and not for one colour.
void NSColor::IgnoresAlpha(bool ignores) { objc::send(ClassRef(), "setIgnoresAlpha:", ToBOOL(ignores)); }

// Spaces, catalogues and patterns.

String NSColor::text(const char* selector) const {
    // The answer is autoreleased; holding a reference keeps the native string alive while it is
    // turned into a framework one.
    objc::Owned answer = objc::retained(objc::send<Id>(Operator_Convert(), selector));
    return objc::toString(answer.get());
}

// A colour not based on a colour space, such as a pattern, makes the platform raise here.
Ref<NSColorspace> NSColor::ColorSpace() const {
    return WrapUnowned<NSColorspace>(objc::send<Id>(Operator_Convert(), "colorSpace"));
}

// Answers for pattern and catalogue colours too, so it can be used to tell what kind of colour
// this is before asking for components.
String NSColor::ColorSpaceName() const { return text("colorSpaceName"); }

Ref<NSColor> NSColor::ColorspaceColor(const Ref<NSColorspace>& space, const std::vector<float>& components) {
    // Absent means either a null Ref or a wrapper that holds nothing; both are caught before
    // space->id() is used.
    if (!space || space->Operator_Compare(nullptr) == 0) return nullptr;
    // The platform reads an array of CGFloats, so the floats are copied into a wider buffer. It
    // expects the space's own components followed by alpha, for example four values for an RGB
    // space.
    std::vector<CGFloat> values(components.begin(), components.end());
    values.push_back(0);  // never an empty buffer; the count below leaves it out
    return WrapUnowned<NSColor>(objc::send<Id>(ClassRef(), "colorWithColorSpace:components:count:", space->id(),
                                               static_cast<const CGFloat*>(values.data()),
                                               static_cast<objc::NSInteger>(components.size())));
}

Ref<NSColor> NSColor::CatalogColor(const String& catalogName, const String& colorName) {
    // Both native strings have to live until the send has finished.
    objc::Owned catalog = objc::toNSString(catalogName), name = objc::toNSString(colorName);
    return WrapUnowned<NSColor>(
        objc::send<Id>(ClassRef(), "colorWithCatalogName:colorName:", catalog.get(), name.get()));
}

// Together with ColorNameComponent this gives the pair CatalogColor takes. The localised forms are
// for display and should not be used for that lookup. The platform raises when the colour is not
// from a catalogue.
String NSColor::CatalogNameComponent() const { return text("catalogNameComponent"); }
String NSColor::ColorNameComponent() const { return text("colorNameComponent"); }
String NSColor::LocalizedCatalogNameComponent() const { return text("localizedCatalogNameComponent"); }
String NSColor::LocalizedColorNameComponent() const { return text("localizedColorNameComponent"); }

// Valid for a colour made from a pattern; the platform raises for other kinds.
Ref<NSImage> NSColor::PatternImage() const {
    return WrapUnowned<NSImage>(objc::send<Id>(Operator_Convert(), "patternImage"));
}

// A pattern colour has no numeric components, so the RGB, HSB, CMYK and white getters do not apply
// to it.
Ref<NSColor> NSColor::PatternImageColor(const Ref<NSImage>& image) {
    return WrapUnowned<NSColor>(objc::send<Id>(ClassRef(), "colorWithPatternImage:", NativeOf(image.get())));
}

// Derived colours.

Ref<NSColor> NSColor::BlendedColor(float fraction, const Ref<NSColor>& other) const {
    return WrapUnowned<NSColor>(objc::send<Id>(
        Operator_Convert(), "blendedColorWithFraction:ofColor:", CGFloat{fraction}, NativeOf(other.get())));
}

// Answers a separate colour and leaves this one as it was, so this wrapper's cached framework
// colour stays valid.
Ref<NSColor> NSColor::ColorWithAlpha(float alpha) const {
    return WrapUnowned<NSColor>(objc::send<Id>(Operator_Convert(), "colorWithAlphaComponent:", CGFloat{alpha}));
}

// Blends towards the system highlight colour: level 0 leaves the colour as it is and 1 gives the
// highlight itself. Shadow does the same towards the shadow colour.
Ref<NSColor> NSColor::Highlight(float level) const {
    return WrapUnowned<NSColor>(objc::send<Id>(Operator_Convert(), "highlightWithLevel:", CGFloat{level}));
}

Ref<NSColor> NSColor::Shadow(float level) const {
    return WrapUnowned<NSColor>(objc::send<Id>(Operator_Convert(), "shadowWithLevel:", CGFloat{level}));
}

// Drawing.

void NSColor::SetColor() {
    // The handle is obtained before the context test, so this step runs whether or not there is
    // anything to draw into.
    Id color = Operator_Convert();
    if (NSGraphicsContext::HasCurrentContext()) objc::send(color, "set");
}

// Sent without asking for a current context, so the caller has to have one in place. It sets the
// fill colour alone, where SetColor sets fill and stroke together.
void NSColor::SetFillColor() { objc::send(Operator_Convert(), "setFill"); }

void NSColor::SetStrokeColor() { objc::send(Operator_Convert(), "setStroke"); }

void NSColor::DrawSwatchInRect(NSRect rect) {
    Id color = Operator_Convert();
    if (NSGraphicsContext::HasCurrentContext()) objc::send(color, "drawSwatchInRect:", rect);
}

// Nil when the pasteboard holds no colour.
Ref<NSColor> NSColor::ColorFromPasteboard(const Ref<NSPasteboard>& pasteboard) {
    return WrapUnowned<NSColor>(objc::send<Id>(ClassRef(), "colorFromPasteboard:", NativeOf(pasteboard.get())));
}

// The platform writes nothing if the pasteboard does not support colour data, and no result tells
// the caller so.
void NSColor::WriteToPasteboard(const Ref<NSPasteboard>& pasteboard) {
    objc::send(Operator_Convert(), "writeToPasteboard:", NativeOf(pasteboard.get()));
}

}  // namespace Cocoa
