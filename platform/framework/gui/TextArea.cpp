/*
 * Builds a scroll view around a text view and reads and writes the text through the latter. No
 * separate pointer to the text view is kept: TextView asks the scroll view for its document view
 * each time.
 */
#include "platform/framework/gui/TextArea.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {
constexpr objc::NSUInteger kBezelBorder = 2;
constexpr objc::NSUInteger kViewWidthSizable = 2;
constexpr double kUnlimited = 1.0e7;
}  // namespace

TextArea::TextArea() : RectControl(native::makeView("NSScrollView", Rect{})) {
    objc::send(Handle(), "setHasVerticalScroller:", objc::BOOL{1});
    objc::send(Handle(), "setHasHorizontalScroller:", objc::BOOL{0});
    objc::send(Handle(), "setBorderType:", kBezelBorder);
    // The text view follows the scroll view's width and grows downwards with its text.
    objc::Owned text = native::makeView("NSTextView", Rect{});
    objc::send(text.get(), "setAutoresizingMask:", kViewWidthSizable);
    objc::send(text.get(), "setHorizontallyResizable:", objc::BOOL{0});
    objc::send(text.get(), "setVerticallyResizable:", objc::BOOL{1});
    objc::send(text.get(), "setMaxSize:", Size{kUnlimited, kUnlimited});
    // The text container takes the text view's width, so lines wrap at the visible edge; this goes
    // with the missing horizontal scroller.
    objc::send(objc::send<objc::Id>(text.get(), "textContainer"), "setWidthTracksTextView:", objc::BOOL{1});
    // The scroll view retains its document view, which lets the local owner release its reference
    // when the constructor ends.
    objc::send(Handle(), "setDocumentView:", text.get());
}

objc::Id TextArea::TextView() const { return objc::send<objc::Id>(Handle(), "documentView"); }

String TextArea::Text() const { return objc::toString(objc::send<objc::Id>(TextView(), "string")); }

void TextArea::SetText(const String& text) {
    // The owner keeps the string alive through the call below; its name hides the native namespace
    // within this method.
    objc::Owned native = objc::toNSString(text);
    objc::send(TextView(), "setString:", native.get());
}

}  // namespace framework::gui
