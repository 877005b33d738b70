/*
 * Wraps a native switch button that holds the caption and the state itself, so reads ask the
 * button and writes go straight to it.
 */
#include "platform/framework/gui/CheckBox.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {
constexpr objc::NSUInteger kSwitchButton = 3;
constexpr objc::NSInteger kOff = 0, kOn = 1, kMixed = -1;
}  // namespace

CheckBox::CheckBox() : RectControl(native::makeView("NSButton", Rect{})) {
    objc::send(Handle(), "setButtonType:", kSwitchButton);
    objc::send(Handle(), "setTitle:", native::autoreleasedString(""));
}

String CheckBox::Caption() const { return objc::toString(objc::send<objc::Id>(Handle(), "title")); }

void CheckBox::SetCaption(const String& caption) {
    objc::send(Handle(), "setTitle:", native::autoreleasedString(caption));
}

int CheckBox::State() const {
    switch (objc::send<objc::NSInteger>(Handle(), "state")) {
        case kOn: return 1;
        case kMixed: return 2;
        default: return 0;
    }
}

void CheckBox::SetState(int state) {
    // Mixed has to be allowed before it is set, or the button would not keep it. For 0 and 1 it is
    // disallowed again, so a user's clicks move between ticked and unticked.
    objc::send(Handle(), "setAllowsMixedState:", objc::BOOL(state == 2));
    objc::send(Handle(), "setState:", state == 1 ? kOn : state == 2 ? kMixed : kOff);
}

}  // namespace framework::gui
