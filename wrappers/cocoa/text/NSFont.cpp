#include "wrappers/cocoa/text/NSFont.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/graphics/NSAffineTransform.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/cocoa/strings/NSCharacterSet.h"
#include "wrappers/cocoa/text/NSFontDescriptor.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

using framework::Ref;
using framework::String;
using objc::CGFloat;
using objc::Id;

namespace {
const bool registered = RegisterWrapper<NSFont>("NSFont");

// The few class members that find the class by name at each call rather than through the kept one.
objc::ClassRef fontClassByName() { return NSClassFromString("NSFont"); }

Ref<NSFont> sizedFont(objc::ClassRef cls, const char* selector, CGFloat size) {
    // Class factories hand out fonts we do not own: each wrapper adds its own reference.
    return WrapUnowned<NSFont>(objc::send<Id>(cls, selector, size));
}
}  // namespace

objc::ClassRef NSFont::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSFont");
    return cls;
}

Ref<NSFont> NSFont::SystemFontOfSize(double size) {
    return sizedFont(fontClassByName(), "systemFontOfSize:", static_cast<float>(size));
}
Ref<NSFont> NSFont::BoldSystemFontOfSize(double size) {
    return sizedFont(fontClassByName(), "boldSystemFontOfSize:", static_cast<float>(size));
}
Ref<NSFont> NSFont::ControlContentFontOfSize(double size) {
    return sizedFont(fontClassByName(), "controlContentFontOfSize:", static_cast<float>(size));
}
Ref<NSFont> NSFont::LabelFont(float size) { return sizedFont(ClassRef(), "labelFontOfSize:", size); }
Ref<NSFont> NSFont::MenuBarFont(float size) { return sizedFont(ClassRef(), "menuBarFontOfSize:", size); }
Ref<NSFont> NSFont::MenuFont(float size) { return sizedFont(ClassRef(), "menuFontOfSize:", size); }
Ref<NSFont> NSFont::MessageFont(float size) { return sizedFont(ClassRef(), "messageFontOfSize:", size); }
Ref<NSFont> NSFont::PaletteFont(float size) { return sizedFont(ClassRef(), "paletteFontOfSize:", size); }
Ref<NSFont> NSFont::TitleBarFont(float size) { return sizedFont(ClassRef(), "titleBarFontOfSize:", size); }
Ref<NSFont> NSFont::ToolTipsFont(float size) { return sizedFont(ClassRef(), "toolTipsFontOfSize:", size); }
Ref<NSFont> NSFont::UserFixedPitchFont(float size) { return sizedFont(ClassRef(), "userFixedPitchFontOfSize:", size); }
Ref<NSFont> NSFont::UserFont(float size) { return sizedFont(ClassRef(), "userFontOfSize:", size); }

Ref<NSFont> NSFont::FontWithName(const String& name, float size) {
    objc::Owned native = objc::toNSString(name);
    return WrapUnowned<NSFont>(objc::send<Id>(ClassRef(), "fontWithName:size:", native.get(), CGFloat{size}));
}

Ref<NSFont> NSFont::FontWithName(const String& name, NSFontMatrix matrix) {
    // The platform reads six CGFloats at the address: a copy that lives through the call.
    const NSFontMatrix copy = matrix;
    objc::Owned native = objc::toNSString(name);
    return WrapUnowned<NSFont>(
        objc::send<Id>(ClassRef(), "fontWithName:matrix:", native.get(), reinterpret_cast<const CGFloat*>(&copy)));
}

Ref<NSFont> NSFont::FontWithDescriptor(const Ref<NSFontDescriptor>& descriptor, float size) {
    Id native = RequiredNativeOf(descriptor.get(), "descriptor");
    return WrapUnowned<NSFont>(objc::send<Id>(ClassRef(), "fontWithDescriptor:size:", native, CGFloat{size}));
}

Ref<NSFont> NSFont::FontWithDescriptor(const Ref<NSFontDescriptor>& descriptor, const Ref<NSAffineTransform>& transform) {
    Id native = RequiredNativeOf(descriptor.get(), "descriptor");
    Id nativeTransform = RequiredNativeOf(transform.get(), "transform");
    return WrapUnowned<NSFont>(objc::send<Id>(ClassRef(), "fontWithDescriptor:textTransform:", native, nativeTransform));
}

double NSFont::SystemFontSize() {
    return static_cast<float>(objc::send<CGFloat>(fontClassByName(), "systemFontSize"));
}
double NSFont::SmallSystemFontSize() {
    return static_cast<float>(objc::send<CGFloat>(fontClassByName(), "smallSystemFontSize"));
}
float NSFont::LabelFontSize() { return static_cast<float>(objc::send<CGFloat>(ClassRef(), "labelFontSize")); }
float NSFont::SystemFontSizeForControlSize(NSControlSize controlSize) {
    return static_cast<float>(objc::send<CGFloat>(ClassRef(), "systemFontSizeForControlSize:",
                                                  static_cast<objc::NSUInteger>(controlSize)));
}

void NSFont::SetUserFont(const Ref<NSFont>& font) { objc::send(ClassRef(), "setUserFont:", NativeOf(font.get())); }
void NSFont::SetUserFixedPitchFont(const Ref<NSFont>& font) {
    objc::send(ClassRef(), "setUserFixedPitchFont:", NativeOf(font.get()));
}

NSSize NSFont::AdvancementForGlyph(uint32_t glyph) const {
    return objc::send<NSSize>(Operator_Convert(), "advancementForGlyph:", glyph);
}
float NSFont::Ascender() const { return static_cast<float>(objc::send<CGFloat>(Operator_Convert(), "ascender")); }
NSRect NSFont::BoundingRectForFont() const { return objc::send<NSRect>(Operator_Convert(), "boundingRectForFont"); }
NSRect NSFont::BoundingRectForGlyph(uint32_t glyph) const {
    return objc::send<NSRect>(Operator_Convert(), "boundingRectForGlyph:", glyph);
}
float NSFont::CapHeight() const { return static_cast<float>(objc::send<CGFloat>(Operator_Convert(), "capHeight")); }
Ref<NSCharacterSet> NSFont::CoveredCharacterSet() const {
    return WrapUnowned<NSCharacterSet>(objc::send<Id>(Operator_Convert(), "coveredCharacterSet"));
}
float NSFont::Descender() const { return static_cast<float>(objc::send<CGFloat>(Operator_Convert(), "descender")); }
String NSFont::DisplayName() const { return objc::toString(objc::send<Id>(Operator_Convert(), "displayName")); }
String NSFont::FamilyName() const { return objc::toString(objc::send<Id>(Operator_Convert(), "familyName")); }
Ref<NSFontDescriptor> NSFont::FontDescriptor() const {
    return WrapUnowned<NSFontDescriptor>(objc::send<Id>(Operator_Convert(), "fontDescriptor"));
}
String NSFont::FontName() const { return objc::toString(objc::send<Id>(Operator_Convert(), "fontName")); }
uint32_t NSFont::GlyphWithName(const String& name) const {
    objc::Owned native = objc::toNSString(name);
    return objc::send<uint32_t>(Operator_Convert(), "glyphWithName:", native.get());
}
bool NSFont::IsFixedPitch() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isFixedPitch")); }
bool NSFont::IsVertical() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isVertical")); }
float NSFont::ItalicAngle() const { return static_cast<float>(objc::send<CGFloat>(Operator_Convert(), "italicAngle")); }
float NSFont::Leading() const { return static_cast<float>(objc::send<CGFloat>(Operator_Convert(), "leading")); }

NSFont::NSFontMatrix NSFont::Matrix() const {
    // The font keeps its matrix; only its six values are copied out. Nothing answers for no font.
    NSFontMatrix matrix;
    if (const auto* values = objc::send<const CGFloat*>(Operator_Convert(), "matrix"))
        matrix = {values[0], values[1], values[2], values[3], values[4], values[5]};
    return matrix;
}

NSSize NSFont::MaximumAdvancement() const { return objc::send<NSSize>(Operator_Convert(), "maximumAdvancement"); }
NSFont::NSStringEncoding NSFont::MostCompatibleStringEncoding() const {
    return static_cast<NSStringEncoding>(objc::send<uint32_t>(Operator_Convert(), "mostCompatibleStringEncoding"));
}
int32_t NSFont::NumberOfGlyphs() const {
    return static_cast<int32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "numberOfGlyphs"));
}
Ref<NSFont> NSFont::PrinterFont() const { return WrapUnowned<NSFont>(objc::send<Id>(Operator_Convert(), "printerFont")); }
NSFont::NSFontRenderingMode NSFont::RenderingMode() const {
    return static_cast<NSFontRenderingMode>(objc::send<uint32_t>(Operator_Convert(), "renderingMode"));
}
Ref<NSFont> NSFont::ScreenFont() const { return WrapUnowned<NSFont>(objc::send<Id>(Operator_Convert(), "screenFont")); }
Ref<NSFont> NSFont::ScreenFontWithRenderingMode(NSFontRenderingMode mode) const {
    return WrapUnowned<NSFont>(
        objc::send<Id>(Operator_Convert(), "screenFontWithRenderingMode:", static_cast<uint32_t>(mode)));
}
void NSFont::Set() const { objc::send(Operator_Convert(), "set"); }
void NSFont::Set(const Ref<NSGraphicsContext>& context) const {
    if (Id native = NativeOf(context.get())) objc::send(Operator_Convert(), "setInContext:", native);
}
Ref<NSAffineTransform> NSFont::TextTransform() const {
    return WrapUnowned<NSAffineTransform>(objc::send<Id>(Operator_Convert(), "textTransform"));
}
float NSFont::UnderlinePosition() const {
    return static_cast<float>(objc::send<CGFloat>(Operator_Convert(), "underlinePosition"));
}
float NSFont::UnderlineThickness() const {
    return static_cast<float>(objc::send<CGFloat>(Operator_Convert(), "underlineThickness"));
}
Ref<NSFont> NSFont::VerticalFont() const { return WrapUnowned<NSFont>(objc::send<Id>(Operator_Convert(), "verticalFont")); }
float NSFont::XHeight() const { return static_cast<float>(objc::send<CGFloat>(Operator_Convert(), "xHeight")); }
float NSFont::PointSize() const { return static_cast<float>(objc::send<CGFloat>(Operator_Convert(), "pointSize")); }

}  // namespace Cocoa
