/*
 * Checks MsgBox in two ways: through the testing hook, which answers with no window, and through
 * the real modal alert. The alert blocks its caller, so a one-shot timer is armed before MsgBox is
 * called and its handler runs inside the modal loop. There it inspects the alert's views, clicks a
 * button found by title and posts an empty event so that the loop notices the click. The value
 * MsgBox then returns is the answer under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/MsgBox.h"
#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/Timer.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

using namespace framework::gui;
using framework::String;

namespace {

// Searches depth first, testing a view before its subviews, and returns the first button whose
// title matches exactly, or null if there is none. The class is tested first because a plain view
// does not answer title.
objc::Id findButton(objc::Id view, const String& title) {
    if (objc::send<objc::BOOL>(view, "isKindOfClass:", objc::lookUpClass("NSButton")) &&
        objc::toString(objc::send<objc::Id>(view, "title")) == title)
        return view;
    objc::Id subviews = objc::send<objc::Id>(view, "subviews");
    for (objc::NSUInteger i = 0, n = objc::send<objc::NSUInteger>(subviews, "count"); i < n; ++i)
        if (objc::Id found = findButton(objc::send<objc::Id>(subviews, "objectAtIndex:", i), title)) return found;
    return nullptr;
}

// The lines a panel shows in its text fields and text views, in view order; empty ones show nothing.
void collectTexts(objc::Id view, std::vector<std::string>& texts) {
    String text;
    // NSTextView derives from NSText, so the second test takes in text views. A view of neither
    // kind adds nothing itself, but its subviews are still visited.
    if (objc::send<objc::BOOL>(view, "isKindOfClass:", objc::lookUpClass("NSTextField")))
        text = objc::toString(objc::send<objc::Id>(view, "stringValue"));
    else if (objc::send<objc::BOOL>(view, "isKindOfClass:", objc::lookUpClass("NSText")))
        text = objc::toString(objc::send<objc::Id>(view, "string"));
    if (!text.IsEmpty()) texts.push_back(text.ToUTF8());
    objc::Id subviews = objc::send<objc::Id>(view, "subviews");
    for (objc::NSUInteger i = 0, n = objc::send<objc::NSUInteger>(subviews, "count"); i < n; ++i)
        collectTexts(objc::send<objc::Id>(subviews, "objectAtIndex:", i), texts);
}

// The modal loop looks at its stop flag only after an event: post one that does nothing.
void postDummyEvent() {
    objc::Id event = objc::send<objc::Id>(
        objc::lookUpClass("NSEvent"),
        "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:",
        objc::NSUInteger{15}, Point{}, objc::NSUInteger{0}, 0.0, objc::NSInteger{0}, objc::Id{nullptr}, short{0},
        objc::NSInteger{0}, objc::NSInteger{0});
    // Not at the start, so the event queues behind those already waiting.
    objc::send(Application::Shared(), "postEvent:atStart:", event, objc::BOOL{0});
}

}  // namespace

TEST(MsgBox, TheHookAnswersInPlaceOfTheScreen) {
    String seen;
    int buttons = -1;
    // The hook's return value becomes the result of MsgBox, and the message and button set reach
    // it unchanged.
    SetMsgBoxHookForTesting([&](const String& message, int set, const String&) {
        seen = message;
        buttons = set;
        return 7;
    });
    EXPECT_EQ(MsgBox("Are you sure you want to trash this item?", 20), 7);
    EXPECT_EQ(seen, String("Are you sure you want to trash this item?"));
    EXPECT_EQ(buttons, 20);
    // The hook refers to locals of this test and would dangle after it. The tests below also need
    // the real alert. A failed EXPECT does not leave the function, so this line is still reached.
    SetMsgBoxHookForTesting(nullptr);
}

TEST(MsgBox, TheRealStopAlertShowsYesAndNoAndAnswersSixOrSeven) {
    Application::Shared();
    for (const char* press : {"No", "Yes"}) {
        bool sawBoth = false;
        Timer answer;
        // Runs while MsgBox is waiting, when the application's modalWindow is the alert. Both
        // buttons are looked up before the click, which ends the alert.
        answer.Action = [&](Timer&) {
            objc::Id alert = objc::send<objc::Id>(Application::Shared(), "modalWindow");
            objc::Id content = objc::send<objc::Id>(alert, "contentView");
            sawBoth = findButton(content, "Yes") && findButton(content, "No");
            objc::send(findButton(content, press), "performClick:", objc::Id{nullptr});
            postDummyEvent();
        };
        answer.SetPeriod(200);
        // The timer has to be running before MsgBox is called: nothing after that call executes
        // until a button is pressed. Mode 1 makes it fire once, so it presses one button for each
        // alert.
        answer.SetMode(1);
        int answered = MsgBox("Are you sure you want to perform this bulk trash operation?", 20);
        EXPECT_TRUE(sawBoth);
        EXPECT_EQ(answered, String(press) == String("Yes") ? 6 : 7) << press;
    }
}

// A question and a notice show their text alone, the whole of it: no window title and no second line
// taken from the alert's style. A "%" in the text is text.
TEST(MsgBox, AQuestionAndANoticeShowTheirTextAloneUnderNoTitle) {
    Application::Shared();
    struct Case {
        const char* text;
        int buttons;
        const char* press;
        int answer;
    };
    // The second text ends in format specifiers. If it were used as a format string, %@ and %d
    // would read arguments that nobody passed.
    for (const Case& shown : {Case{"Are you sure you want to trash this item?", 20, "Yes", 6},
                              Case{"Failed to find/open Corvane backup folder /home/user/Sessions 100%@ %d", 0,
                                   "OK", 1}}) {
        SCOPED_TRACE(shown.text);
        // Starts as something other than the expected empty title, so the check fails if the
        // handler never ran.
        String title = "never shown";
        std::vector<std::string> texts;
        Timer answer;
        answer.Action = [&](Timer&) {
            objc::Id alert = objc::send<objc::Id>(Application::Shared(), "modalWindow");
            title = objc::toString(objc::send<objc::Id>(alert, "title"));
            objc::Id content = objc::send<objc::Id>(alert, "contentView");
            collectTexts(content, texts);
            objc::send(findButton(content, shown.press), "performClick:", objc::Id{nullptr});
            postDummyEvent();
        };
        answer.SetPeriod(200);
        answer.SetMode(1);
        EXPECT_EQ(MsgBox(shown.text, shown.buttons), shown.answer);
        EXPECT_EQ(title.ToUTF8(), "");
        // Compares the whole list, so an extra line in the alert fails as surely as a missing or
        // altered one.
        EXPECT_EQ(texts, std::vector<std::string>{shown.text});
    }
}
