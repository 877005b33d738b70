/*
 * Wraps a native push button and hands its clicks to a C++ function. A click goes to the
 * ActionTarget made in the constructor, which calls Push, and Push calls Action if one is set;
 * code that calls Push itself joins the same path.
 */
#include "platform/framework/gui/BevelButton.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/Picture.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {
constexpr objc::NSUInteger kRegularSquareBezel = 2, kImageLeft = 2, kNoImage = 0;
}

BevelButton::BevelButton()
    : RectControl(native::makeView("NSButton", Rect{})),
      target_(std::make_unique<ActionTarget>([this](objc::Id) { Push(); })) {
    objc::send(Handle(), "setBezelStyle:", kRegularSquareBezel);
    objc::send(Handle(), "setTitle:", native::autoreleasedString(""));
    objc::send(Handle(), "setTarget:", target_->Handle());
    objc::send(Handle(), "setAction:", ActionTarget::Action());
}

// A native control does not retain its target, so the link is cut before target_ is destroyed, in
// case something still holds the button.
BevelButton::~BevelButton() { objc::send(Handle(), "setTarget:", objc::Id{nullptr}); }

String BevelButton::Caption() const { return objc::toString(objc::send<objc::Id>(Handle(), "title")); }

void BevelButton::SetCaption(const String& caption) {
    objc::send(Handle(), "setTitle:", native::autoreleasedString(caption));
}

void BevelButton::SetIcon(Ref<Picture> icon) {
    icon_ = std::move(icon);
    objc::send(Handle(), "setImage:", icon_ ? icon_->Handle() : objc::Id{nullptr});
    // Without an icon the position goes back to title only.
    objc::send(Handle(), "setImagePosition:", icon_ ? kImageLeft : kNoImage);
}

void BevelButton::Push() {
    if (Action) Action(*this);
}

}  // namespace framework::gui
