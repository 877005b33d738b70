#include "platform/framework/gui/MsgBox.h"

#include <vector>

#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {

MsgBoxHook hook;

struct Choice {
    const char* caption;
    int answer;
};

std::vector<Choice> choices(int set) {
    switch (set) {
        case 1: return {{"OK", 1}, {"Cancel", 2}};
        case 2: return {{"Abort", 3}, {"Retry", 4}, {"Ignore", 5}};
        case 3: return {{"Yes", 6}, {"No", 7}, {"Cancel", 2}};
        case 4: return {{"Yes", 6}, {"No", 7}};
        case 5: return {{"Retry", 4}, {"Cancel", 2}};
        default: return {{"OK", 1}};
    }
}

// Stop is critical; caution a warning; question and note informational.
objc::NSUInteger alertStyle(int icon) {
    switch (icon) {
        case 16: return 2;
        case 48: return 0;
        default: return 1;
    }
}

}  // namespace

void SetMsgBoxHookForTesting(MsgBoxHook replacement) { hook = std::move(replacement); }

int MsgBox(const String& message, int buttons, const String& title) {
    if (hook) return hook(message, buttons, title);
    Application::Shared();
    std::vector<Choice> offered = choices(buttons & 7);
    objc::Owned alert = native::make("NSAlert");
    objc::send(alert.get(), "setMessageText:", native::autoreleasedString(title.IsEmpty() ? message : title));
    if (!title.IsEmpty()) objc::send(alert.get(), "setInformativeText:", native::autoreleasedString(message));
    objc::send(alert.get(), "setAlertStyle:", alertStyle(buttons & 0x70));
    for (const Choice& choice : offered)
        objc::send<objc::Id>(alert.get(), "addButtonWithTitle:", native::autoreleasedString(choice.caption));
    // The alert answers 1000 for its first button, 1001 for the second, and so on.
    objc::NSInteger pressed = objc::send<objc::NSInteger>(alert.get(), "runModal") - 1000;
    if (pressed < 0 || pressed >= objc::NSInteger(offered.size())) return offered.back().answer;
    return offered[pressed].answer;
}

}  // namespace framework::gui
