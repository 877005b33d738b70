/*
 * Wraps a spinning, indeterminate NSProgressIndicator and ties its animation to visibility:
 * showing the wheel starts it and hiding it stops it. The constructor ends with SetVisible(true),
 * so a new wheel turns without further calls.
 */
#include "platform/framework/gui/ProgressWheel.h"

#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {
constexpr objc::NSUInteger kSpinningStyle = 1;
}

ProgressWheel::ProgressWheel() : RectControl(native::makeView("NSProgressIndicator", Rect{})) {
    objc::send(Handle(), "setStyle:", kSpinningStyle);
    objc::send(Handle(), "setIndeterminate:", objc::BOOL{1});
    objc::send(Handle(), "setDisplayedWhenStopped:", objc::BOOL{0});
    SetVisible(true);
}

// A turning wheel is held by its animation: it stops before it goes.
ProgressWheel::~ProgressWheel() { objc::send(Handle(), "stopAnimation:", objc::Id{nullptr}); }

void ProgressWheel::SetVisible(bool visible) {
    RectControl::SetVisible(visible);
    objc::send(Handle(), visible ? "startAnimation:" : "stopAnimation:", objc::Id{nullptr});
}

}  // namespace framework::gui
