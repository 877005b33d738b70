/*
 * Connects an NSButton to the Action handler. A native click reaches target_, whose callback calls
 * Push, so clicks and direct calls run the handler along the same path.
 */
#include "platform/framework/gui/PushButton.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {
constexpr objc::NSUInteger kRoundedBezel = 1;
}

PushButton::PushButton()
    : RectControl(native::makeView("NSButton", Rect{})),
      target_(std::make_unique<ActionTarget>([this](objc::Id) { Push(); })) {
    objc::send(Handle(), "setBezelStyle:", kRoundedBezel);
    objc::send(Handle(), "setTitle:", native::autoreleasedString(""));
    objc::send(Handle(), "setTarget:", target_->Handle());
    objc::send(Handle(), "setAction:", ActionTarget::Action());
}

// The button does not retain its target, and a superview may keep the button alive longer than
// this object. The link is therefore cut while target_ still exists.
PushButton::~PushButton() { objc::send(Handle(), "setTarget:", objc::Id{nullptr}); }

String PushButton::Caption() const { return objc::toString(objc::send<objc::Id>(Handle(), "title")); }

void PushButton::SetCaption(const String& caption) {
    objc::send(Handle(), "setTitle:", native::autoreleasedString(caption));
}

void PushButton::SetButtonStyle(int style) {
    buttonStyle_ = style;
    objc::send(Handle(), "setBordered:", objc::BOOL(style == 0));
}

void PushButton::SetTextSize(double points) { objc::send(Handle(), "setFont:", native::systemFont(points, false)); }

void PushButton::Push() {
    // An empty std::function would throw when called, so a button without a handler does nothing.
    if (Action) Action(*this);
}

}  // namespace framework::gui
