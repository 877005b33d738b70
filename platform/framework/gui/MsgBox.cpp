#include "platform/framework/gui/MsgBox.h"

#include <memory>
#include <vector>

#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

// GNUstep's alert panel, its window titled after the alert's style, and its release: the panel may be
// one GNUstep keeps for the next alert.
extern "C" objc::Id NSGetAlertPanel(objc::Id title, objc::Id format, objc::Id first, objc::Id second,
                                   objc::Id third, ...);
extern "C" void NSReleaseAlertPanel(objc::Id panel);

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

// The panel answers 1 for its first button, 0 for the second and -1 for the third.
constexpr objc::NSInteger kFirstButton = 1;

}  // namespace

void SetMsgBoxHookForTesting(MsgBoxHook replacement) { hook = std::move(replacement); }

int MsgBox(const String& message, int buttons, const String& title) {
    if (hook) return hook(message, buttons, title);
    Application::Shared();
    std::vector<Choice> offered = choices(buttons & 7);
    objc::Id captions[3] = {};
    for (std::size_t i = 0; i < offered.size(); ++i) captions[i] = native::autoreleasedString(offered[i].caption);
    // The text is the panel's message, which wraps, handed over as an argument so that a "%" in it stays
    // text; the heading beside the icon stays empty.
    std::unique_ptr<objc_object, void (*)(objc::Id)> panel(
        NSGetAlertPanel(native::autoreleasedString(""), native::autoreleasedString("%@"), captions[0], captions[1],
                        captions[2], native::autoreleasedString(message)),
        NSReleaseAlertPanel);
    objc::send(panel.get(), "setTitle:", native::autoreleasedString(title));
    objc::NSInteger pressed =
        kFirstButton - objc::send<objc::NSInteger>(Application::Shared(), "runModalForWindow:", panel.get());
    objc::send(panel.get(), "orderOut:", objc::Id{nullptr});
    if (pressed < 0 || pressed >= objc::NSInteger(offered.size())) return offered.back().answer;
    return offered[pressed].answer;
}

}  // namespace framework::gui
