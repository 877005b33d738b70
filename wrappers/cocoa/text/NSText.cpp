/*
 * Drives a native text object: its contents, selection, fonts, colours, size limits and behaviour
 * switches. Editing commands such as Copy go through Action and the boolean properties through the
 * two Flag overloads, while members with ranges, objects or sizes send their own message. No text
 * or setting is cached here, so a getter returns the platform's current answer. RTFD files are
 * addressed by path, and strings are converted for the duration of one call.
 */
#include "wrappers/cocoa/text/NSText.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSFontManager.h"
#include "wrappers/core/FileManager.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// Nothing reads the constant; its initialiser does the registration while the program's statics
// are set up.
const bool registered = RegisterWrapper<NSText>("NSText");
}  // namespace

// The text object is passed as its own sender, because these action messages take one argument.
// The selector must therefore end in its single colon.
void NSText::Action(const char* selector) { objc::send(Operator_Convert(), selector, Operator_Convert()); }

// Takes the full getter name, since the platform's spelling varies: "isEditable" but
// "drawsBackground".
bool NSText::Flag(const char* getter) const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), getter)); }

// The setter name needs its colon, as in "setEditable:", because one argument goes with it.
void NSText::Flag(const char* setter, bool value) { objc::send(Operator_Convert(), setter, ToBOOL(value)); }

void NSText::AlignCenter() { Action("alignCenter:"); }
void NSText::AlignLeft() { Action("alignLeft:"); }
void NSText::AlignRight() { Action("alignRight:"); }

// The receiver of changeFont: asks its sender to convert the font, so the sender must be the font
// manager, not the text object that Action would pass.
void NSText::ChangeFont() { objc::send(Operator_Convert(), "changeFont:", NSFontManager::SharedManager()->id()); }

void NSText::CheckSpelling() { Action("checkSpelling:"); }
void NSText::Copy() { Action("copy:"); }
void NSText::CopyFont() { Action("copyFont:"); }
void NSText::CopyRuler() { Action("copyRuler:"); }
void NSText::Cut() { Action("cut:"); }
void NSText::Delete() { Action("delete:"); }
void NSText::Paste() { Action("paste:"); }
void NSText::PasteFont() { Action("pasteFont:"); }
void NSText::PasteRuler() { Action("pasteRuler:"); }
void NSText::SelectAll() { Action("selectAll:"); }
void NSText::ShowGuessPanel() { Action("showGuessPanel:"); }
// Works on the selection, unlike the member of the same name in NSMutableAttributedString, which
// is given a range.
void NSText::Subscript() { Action("subscript:"); }
void NSText::Superscript() { Action("superscript:"); }
void NSText::ToggleRuler() { Action("toggleRuler:"); }
void NSText::Underline() { Action("underline:"); }
void NSText::Unscript() { Action("unscript:"); }

bool NSText::ReadRTFD(const framework::Ref<framework::FolderItem>& file) {
    // False here means no file was given; the same answer from the platform means the read failed.
    if (!file) return false;
    objc::Owned path = objc::toNSString(FileManager::POSIXPath(file));
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "readRTFDFromFile:", path.get()));
}

bool NSText::WriteRTFD(const framework::Ref<framework::FolderItem>& file, bool atomically) {
    if (!file) return false;
    objc::Owned path = objc::toNSString(FileManager::POSIXPath(file));
    // An atomic write goes to a temporary place first and then replaces the target, so a failed
    // write leaves the old contents.
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "writeRTFDToFile:atomically:", path.get(), ToBOOL(atomically)));
}

// The range is cut out and the formatted text put in its place; a length of 0 only inserts.
// Positions count UTF-16 units, as in NSString, so a character such as an emoji takes at least 2.
void NSText::ReplaceWithRTF(NSRange range, const framework::Ref<NSData>& data) {
    objc::send(Operator_Convert(), "replaceCharactersInRange:withRTF:", range, NativeOf(data.get()));
}

void NSText::ReplaceWithRTFD(NSRange range, const framework::Ref<NSData>& data) {
    objc::send(Operator_Convert(), "replaceCharactersInRange:withRTFD:", range, NativeOf(data.get()));
}

void NSText::ReplaceWithString(NSRange range, const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    objc::send(Operator_Convert(), "replaceCharactersInRange:withString:", range, native.get());
}

// RTF carries text and formatting; RTFDData also keeps attachments such as images.
framework::Ref<NSData> NSText::RTFData(NSRange range) {
    return WrapUnowned<NSData>(objc::send<objc::Id>(Operator_Convert(), "RTFFromRange:", range));
}

framework::Ref<NSData> NSText::RTFDData(NSRange range) {
    return WrapUnowned<NSData>(objc::send<objc::Id>(Operator_Convert(), "RTFDFromRange:", range));
}

void NSText::ScrollRangeToVisible(NSRange range) { objc::send(Operator_Convert(), "scrollRangeToVisible:", range); }

void NSText::SetFont(const framework::Ref<NSFont>& font, NSRange range) {
    objc::send(Operator_Convert(), "setFont:range:", NativeOf(font.get()), range);
}

void NSText::SetTextColor(const framework::Ref<NSColor>& color, NSRange range) {
    objc::send(Operator_Convert(), "setTextColor:range:", NativeOf(color.get()), range);
}

// The result stays within MinSize and MaxSize, and a direction changes only if its resizable flag
// is set.
void NSText::SizeToFit() { objc::send(Operator_Convert(), "sizeToFit"); }

NSText::NSTextAlignment NSText::Alignment() const {
    return static_cast<NSTextAlignment>(objc::send<objc::NSInteger>(Operator_Convert(), "alignment"));
}

void NSText::Alignment(NSTextAlignment alignment) {
    // The braces let only a lossless conversion compile, so the enum's value reaches the platform
    // intact.
    objc::send(Operator_Convert(), "setAlignment:", objc::NSInteger{alignment});
}

framework::Ref<NSColor> NSText::BackgroundColor() const {
    return WrapUnowned<NSColor>(objc::send<objc::Id>(Operator_Convert(), "backgroundColor"));
}

void NSText::BackgroundColor(const framework::Ref<NSColor>& color) {
    objc::send(Operator_Convert(), "setBackgroundColor:", NativeOf(color.get()));
}

NSText::NSWritingDirection NSText::BaseWritingDirection() const {
    return static_cast<NSWritingDirection>(objc::send<objc::NSInteger>(Operator_Convert(), "baseWritingDirection"));
}

void NSText::BaseWritingDirection(NSWritingDirection direction) {
    objc::send(Operator_Convert(), "setBaseWritingDirection:", objc::NSInteger{direction});
}

bool NSText::DrawsBackground() const { return Flag("drawsBackground"); }
void NSText::DrawsBackground(bool draws) { Flag("setDrawsBackground:", draws); }
bool NSText::Editable() const { return Flag("isEditable"); }
// Making the text editable also makes it selectable, and turning Selectable off also ends editing,
// so the order of these calls matters.
void NSText::Editable(bool editable) { Flag("setEditable:", editable); }
bool NSText::FieldEditor() const { return Flag("isFieldEditor"); }
void NSText::FieldEditor(bool fieldEditor) { Flag("setFieldEditor:", fieldEditor); }

framework::Ref<NSFont> NSText::Font() const {
    return WrapUnowned<NSFont>(objc::send<objc::Id>(Operator_Convert(), "font"));
}

void NSText::Font(const framework::Ref<NSFont>& font) { objc::send(Operator_Convert(), "setFont:", NativeOf(font.get())); }

bool NSText::HorizontallyResizable() const { return Flag("isHorizontallyResizable"); }
void NSText::HorizontallyResizable(bool resizable) { Flag("setHorizontallyResizable:", resizable); }
bool NSText::ImportsGraphics() const { return Flag("importsGraphics"); }
// Turning this on also makes the text rich, and turning RichText off also turns this off.
void NSText::ImportsGraphics(bool imports) { Flag("setImportsGraphics:", imports); }

NSSize NSText::MaxSize() const { return objc::send<NSSize>(Operator_Convert(), "maxSize"); }
void NSText::MaxSize(NSSize size) { objc::send(Operator_Convert(), "setMaxSize:", size); }
NSSize NSText::MinSize() const { return objc::send<NSSize>(Operator_Convert(), "minSize"); }
void NSText::MinSize(NSSize size) { objc::send(Operator_Convert(), "setMinSize:", size); }

bool NSText::RichText() const { return Flag("isRichText"); }
void NSText::RichText(bool rich) { Flag("setRichText:", rich); }
// Has no setter; ToggleRuler changes it.
bool NSText::RulerVisible() const { return Flag("isRulerVisible"); }
bool NSText::Selectable() const { return Flag("isSelectable"); }
void NSText::Selectable(bool selectable) { Flag("setSelectable:", selectable); }

NSRange NSText::SelectedRange() const { return objc::send<NSRange>(Operator_Convert(), "selectedRange"); }
// A length of 0 places the insertion point: {4, 0} puts it after the first 4 units.
void NSText::SelectedRange(NSRange range) { objc::send(Operator_Convert(), "setSelectedRange:", range); }

framework::String NSText::StringValue() const {
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), "string"));
}

// Replaces the whole text; ReplaceWithString changes a part.
void NSText::StringValue(const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    objc::send(Operator_Convert(), "setString:", native.get());
}

framework::Ref<NSColor> NSText::TextColor() const {
    return WrapUnowned<NSColor>(objc::send<objc::Id>(Operator_Convert(), "textColor"));
}

// Colours the whole text; SetTextColor takes a range.
void NSText::TextColor(const framework::Ref<NSColor>& color) {
    objc::send(Operator_Convert(), "setTextColor:", NativeOf(color.get()));
}

bool NSText::UsesFontPanel() const { return Flag("usesFontPanel"); }
void NSText::UsesFontPanel(bool uses) { Flag("setUsesFontPanel:", uses); }
bool NSText::VerticallyResizable() const { return Flag("isVerticallyResizable"); }
void NSText::VerticallyResizable(bool resizable) { Flag("setVerticallyResizable:", resizable); }

}  // namespace Cocoa
