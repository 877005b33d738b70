/*
 * Wraps a native box and keeps its own copy of the caption, which also decides whether a title is
 * drawn.
 */
#include "platform/framework/gui/GroupBox.h"

#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {
constexpr objc::NSUInteger kNoTitle = 0, kAtTop = 2;
}

GroupBox::GroupBox() : RectControl(native::makeView("NSBox", Rect{})) { SetCaption(""); }

void GroupBox::SetCaption(const String& caption) {
    caption_ = caption;
    objc::send(Handle(), "setTitle:", native::autoreleasedString(caption));
    // An empty caption drops the title position as well.
    objc::send(Handle(), "setTitlePosition:", caption.IsEmpty() ? kNoTitle : kAtTop);
}

}  // namespace framework::gui
