/*
 * Turns a native text field into fixed text by switching off editing, selection and borders. The
 * text lives in the native field, while colour, size and weight are also kept here for the getters
 * and for rebuilding the font.
 */
#include "platform/framework/gui/Label.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

Label::Label() : RectControl(native::makeView("NSTextField", Rect{})) {
    objc::send(Handle(), "setEditable:", objc::BOOL{0});
    objc::send(Handle(), "setSelectable:", objc::BOOL{0});
    objc::send(Handle(), "setBezeled:", objc::BOOL{0});
    objc::send(Handle(), "setBordered:", objc::BOOL{0});
    objc::send(Handle(), "setStringValue:", native::autoreleasedString(""));
    // Sends the member's initial colour, so that the field and TextColor agree from the start.
    SetTextColor(textColor_);
}

String Label::Text() const { return objc::toString(objc::send<objc::Id>(Handle(), "stringValue")); }

void Label::SetText(const String& text) {
    objc::send(Handle(), "setStringValue:", native::shownString(text));
}

void Label::SetTextColor(const Color& color) {
    textColor_ = color;
    objc::send(Handle(), "setTextColor:", native::color(color));
}

void Label::SetTextSize(double points) {
    textSize_ = points;
    applyFont();
}

void Label::SetBold(bool bold) {
    bold_ = bold;
    applyFont();
}

// One native font carries both size and weight, so a change to either sends both and keeps the
// other.
void Label::applyFont() { objc::send(Handle(), "setFont:", native::systemFont(textSize_, bold_)); }

void Label::SetTransparent(bool transparent) {
    objc::send(Handle(), "setDrawsBackground:", objc::BOOL(!transparent));
}

void Label::SetMultiline(bool multiline) {
    // Wrapping is a setting of the field's cell, not of the field.
    objc::send(objc::send<objc::Id>(Handle(), "cell"), "setWraps:", objc::BOOL(multiline));
}

}  // namespace framework::gui
