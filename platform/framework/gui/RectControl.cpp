/*
 * Keeps a control's geometry and state in fields and passes changes on to AppKit. Frame,
 * visibility and help tag go to OuterView, while enabling and focus go to Handle; the two differ
 * when a control is wrapped in another view.
 */
#include "platform/framework/gui/RectControl.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/PagePanel.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace framework::gui {

RectControl::RectControl(objc::Owned view) : view_(std::move(view)) {}

RectControl::~RectControl() = default;

void RectControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    applyFrame();
}

// A page's view starts where its panel does, so a page control's native frame is panel-relative.
void RectControl::applyFrame() {
    int left = left_, top = top_;
    if (parent_) {
        // A control at left 120 on a panel at left 100 gets a native x of 20, while Left() still
        // answers 120.
        left -= parent_->Left();
        top -= parent_->Top();
    }
    objc::send(OuterView(), "setFrame:", Rect{{double(left), double(top)}, {double(width_), double(height_)}});
}

void RectControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    ApplyEnabled();
}

// The recursion climbs through nested panels, so one disabled ancestor is enough to disable the
// control.
bool RectControl::EffectiveEnabled() const { return enabled_ && (!parent_ || parent_->EffectiveEnabled()); }

void RectControl::ApplyEnabled() {
    // Not every view has setEnabled:, a plain NSView for one, and sending it there would raise an
    // unrecognized-selector exception.
    if (objc::send<objc::BOOL>(Handle(), "respondsToSelector:", objc::selector("setEnabled:")))
        objc::send(Handle(), "setEnabled:", objc::BOOL(EffectiveEnabled()));
}

void RectControl::SetFocus() {
    gui::Window* window = TrueWindow();
    if (!window) throw NilObjectException("The control is in no window");
    objc::send<objc::BOOL>(window->Handle(), "makeFirstResponder:", Handle());
}

void RectControl::SetVisible(bool visible) {
    visible_ = visible;
    objc::send(OuterView(), "setHidden:", objc::BOOL(!visible));
}

void RectControl::SetHelpTag(const String& tag) {
    helpTag_ = tag;
    // A nil tool tip removes the tag from the view.
    objc::send(OuterView(), "setToolTip:", tag.IsEmpty() ? objc::Id{nullptr} : native::autoreleasedString(tag));
}

}  // namespace framework::gui
