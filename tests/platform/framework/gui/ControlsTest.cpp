/*
 * Exercises the GUI controls against live native objects: a test acts on a control through its C++
 * class or by messaging its native handle, then reads the outcome from either side. click and
 * runLoopFor stand in for user input and passing time. The handlers capture test locals by
 * reference and run during the click, push, fire: message or run loop pass that triggers them, so
 * the locals can be checked right after. Tests that need an application object first call
 * Application::Shared().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/BevelButton.h"
#include "platform/framework/gui/CheckBox.h"
#include "platform/framework/gui/GroupBox.h"
#include "platform/framework/gui/Label.h"
#include "platform/framework/gui/Listbox.h"
#include "platform/framework/gui/MenuItem.h"
#include "platform/framework/gui/PagePanel.h"
#include "platform/framework/gui/ProgressWheel.h"
#include "platform/framework/gui/PushButton.h"
#include "platform/framework/gui/Timer.h"
#include "platform/framework/gui/ToolButton.h"
#include "platform/framework/gui/Toolbar.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/EveryLocale.h"

using namespace framework::gui;
using framework::New;
using framework::Ref;

namespace {

// Sends a control's native action, as a click does.
void click(objc::Id control) { objc::send(control, "performClick:", objc::Id{nullptr}); }

// Timers fire only while the run loop is running, so a plain sleep would let none through.
// Handlers run on this thread before the call returns. The time is an upper bound: a loop with
// nothing attached to it may return early.
void runLoopFor(double seconds) {
    objc::Id until = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSinceNow:", seconds);
    objc::send(objc::send<objc::Id>(objc::lookUpClass("NSRunLoop"), "currentRunLoop"), "runUntilDate:", until);
}

}  // namespace

// Keeps an extra reference to each native object, destroys the C++ control, then reads the retain
// count. A control that forgot to release its object would leave the count one above left.
TEST(Ownership, EveryControlReleasesTheNativeObjectItMade) {
    Application::Shared();
    struct Maker {
        const char* name;
        std::function<Ref<framework::Object>()> make;
        // Has to match what make builds in the same row, because it casts the object down with no
        // run-time check.
        std::function<objc::Id(framework::Object&)> handle;
        unsigned left = 1;   // the test's own reference, and what GNUstep keeps for itself
    };
    // Serves the rows whose controls are RectControls. Toolbar, ToolButton and Window reach
    // Handle() through their own type and so bring their own lambda.
    auto rect = [](framework::Object& o) { return static_cast<RectControl&>(o).Handle(); };
    const Maker makers[] = {
        {"PushButton", [] { return New<PushButton>(); }, rect},
        {"BevelButton", [] { return New<BevelButton>(); }, rect},
        {"CheckBox", [] { return New<CheckBox>(); }, rect},
        {"Label", [] { return New<Label>(); }, rect},
        {"GroupBox", [] { return New<GroupBox>(); }, rect},
        {"PagePanel", [] { return New<PagePanel>(); }, rect},
        {"Listbox", [] { return New<Listbox>(); }, rect},
        {"ProgressWheel", [] { return New<ProgressWheel>(); }, rect},
        {"Toolbar", [] { return New<Toolbar>(); }, [](framework::Object& o) { return static_cast<Toolbar&>(o).Handle(); },
         2},   // GNUstep's list of toolbars holds one until the last outside reference goes
        {"ToolButton", [] { return New<ToolButton>(); },
         [](framework::Object& o) { return static_cast<ToolButton&>(o).Handle(); }},
        {"Window", [] { return New<Window>(); }, [](framework::Object& o) { return static_cast<Window&>(o).Handle(); }},
    };
    for (const Maker& maker : makers) {
        // Declared outside the inner block so that the native object outlives both the control and
        // the pool, and its count can still be read after they have gone.
        objc::Owned kept;
        {
            // Has to come before the control: locals are destroyed in reverse order, so the
            // control goes first and the pool then also drains what its destruction autoreleased.
            objc::AutoreleasePool pool;   // what the native side autoreleased is let go of here
            auto object = maker.make();
            kept = objc::retained(maker.handle(*object));
        }
        EXPECT_EQ(objc::retainCount(kept.get()), maker.left) << maker.name;
    }
}

TEST(PushButton, AClickAndPushBothRunActionButOnlyPushPassesAFailureOn) {
    Application::Shared();
    PushButton button;
    int runs = 0;
    // Counts before it throws, so runs shows that the handler was entered even where the exception
    // never reaches the test.
    button.Action = [&](PushButton&) {
        ++runs;
        throw std::runtime_error("handler failed");
    };
    click(button.Handle());   // the failure stops at the native boundary
    EXPECT_EQ(runs, 1);
    // Push is a plain C++ call and hands the handler's exception to its caller. The count of 2
    // below shows the error came from a second run of the handler.
    EXPECT_THROW(button.Push(), std::runtime_error);
    EXPECT_EQ(runs, 2);
}

TEST(CheckBox, StateValueAndCaption) {
    Application::Shared();
    CheckBox box;
    EXPECT_EQ(box.State(), 0);
    // Value is true for state 1 alone, so the third state, 2, reads as false. A number outside 0
    // to 2 falls back to 0: 7 reads as 0. With 7 last, the box is left off, which is why the click
    // after the loop turns it on.
    for (int state : {1, 2, 0, 7}) {
        box.SetState(state);
        EXPECT_EQ(box.State(), state == 7 ? 0 : state);
        EXPECT_EQ(box.Value(), state == 1);
    }
    click(box.Handle());
    EXPECT_TRUE(box.Value());
    box.SetCaption("Trash Waves plugins cache");
    EXPECT_EQ(box.Caption(), framework::String("Trash Waves plugins cache"));
}

TEST(Listbox, RowsCellsSelectionAndWidths) {
    Application::Shared();
    Listbox list;
    list.SetBounds(0, 0, 420, 200);
    // The last index is the row count less one, so an empty list gives -1, the same number that
    // ListIndex gives for no selection.
    EXPECT_EQ(list.LastIndex(), -1);
    EXPECT_EQ(list.ListIndex(), -1);
    list.AddRow({"first"});
    list.AddRow({""});
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.LastIndex(), 1);
    EXPECT_EQ(list.Cell(0, 0), framework::String("first"));
    EXPECT_EQ(list.Cell(1, 3), framework::String(""));   // a cell never set is empty
    // Two rows make 0 and 1 the valid rows. A missing row throws, while an unset column in an
    // existing row, as in the line above, only reads as empty.
    EXPECT_THROW(list.Cell(2, 0), framework::OutOfBoundsException);
    list.SetListIndex(list.LastIndex());
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_TRUE(list.Selected(1));

    list.SetColumnCount(5);
    // With this selection type, selecting row 0 adds to the selection. Row 1, chosen through
    // SetListIndex earlier, has to stay selected for the check below.
    list.SetSelectionType(1);
    list.SetSelected(0, true);
    EXPECT_TRUE(list.Selected(0) && list.Selected(1));
    list.SetColumnResizable(0, false);
    // A bare number is a width as it stands, and a percentage is a share of the visible width.
    // Were that width 400, column 1 would get 48 and column 3 would get 200.
    list.SetColumnWidths("0,12%,8%,50%,30%");
    // Percentages are measured against the content size of the outer view, not the 420 given to
    // SetBounds, since borders or a scroller can take part of that. The tolerance of 1 below
    // leaves room for rounding.
    double width = objc::send<Size>(list.OuterView(), "contentSize").width;
    EXPECT_EQ(list.ColumnWidth(0), 0);
    EXPECT_NEAR(list.ColumnWidth(1), width * 0.12, 1);
    EXPECT_NEAR(list.ColumnWidth(3), width * 0.50, 1);
    EXPECT_FALSE(list.ColumnResizable(0));

    // The earlier selection has to go along with the rows, or ListIndex would point at a row that
    // no longer exists.
    list.DeleteAllRows();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.LastIndex(), -1);
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST(Listbox, ColumnWidthsReadADecimalPointInEveryLocale) {
    // The body returns a description of what went wrong, and an empty string when all is right, so
    // that the outcomes of the locales can be compared.
    testing_support::ExpectSameInEveryLocale([] {
        objc::AutoreleasePool pool;
        Application::Shared();
        Listbox list;
        list.SetBounds(0, 0, 420, 200);
        list.SetColumnCount(2);
        list.SetColumnWidths("40.5,20.5%");
        double width = objc::send<Size>(list.OuterView(), "contentSize").width;
        std::string wrong;
        // 40.5 has an exact binary form, so it can be compared with no tolerance. The percentage
        // is a product and gets 0.01, still tight enough to notice a lost fraction: at a width of
        // 400, 20.5% is 82 but 20% is 80.
        if (list.ColumnWidth(0) != 40.5) wrong += "40.5 read as " + std::to_string(list.ColumnWidth(0)) + "\n";
        if (std::abs(list.ColumnWidth(1) - width * 0.205) > 0.01) wrong += "20.5% read wrongly\n";
        return wrong;
    });
}

TEST(PagePanel, DisablingThePanelReachesEveryPageAndKeepsEachControlsOwnSetting) {
    auto window = New<Window>();
    auto pages = New<PagePanel>();
    pages->SetBounds(20, 20, 300, 200);
    window->AddControl(pages);
    pages->SetPanelCount(3);
    auto onFirst = New<PushButton>(), offOnThird = New<PushButton>();
    // Given in window coordinates. The panel starts at x = 20, so the native x within the page is
    // 34 - 20 = 14.
    onFirst->SetBounds(34, 40, 100, 20);
    // The last argument is the page, counted from 0, so the two buttons sit on the first and third
    // of three pages.
    window->AddControl(onFirst, pages.get(), 0);
    window->AddControl(offOnThird, pages.get(), 2);
    offOnThird->SetEnabled(false);
    // A page control's position is the window's; natively it sits on its page.
    EXPECT_EQ(native::frameOf(onFirst->Handle()).origin.x, 14);

    // Two settings are in play: Enabled() reports what was asked of the control itself, and the
    // native isEnabled also takes the panel into account. Disabling the panel must change only the
    // second, or enabling it again could not tell that offOnThird was turned off on its own.
    pages->SetEnabled(false);
    EXPECT_FALSE(objc::send<objc::BOOL>(onFirst->Handle(), "isEnabled"));
    EXPECT_TRUE(onFirst->Enabled());
    pages->SetEnabled(true);
    EXPECT_TRUE(objc::send<objc::BOOL>(onFirst->Handle(), "isEnabled"));
    EXPECT_FALSE(objc::send<objc::BOOL>(offOnThird->Handle(), "isEnabled"));

    pages->SetValue(2);
    EXPECT_EQ(pages->Value(), 2);
    EXPECT_TRUE(objc::send<objc::BOOL>(pages->PanelView(0), "isHidden"));
    EXPECT_FALSE(objc::send<objc::BOOL>(pages->PanelView(2), "isHidden"));
    // Three pages give the values 0 to 2. A value outside them leaves the current page showing.
    pages->SetValue(3);   // no such page
    EXPECT_EQ(pages->Value(), 2);
}

// A shortcut's letter is the key without Shift: lower case, whatever the locale's letter rules.
TEST(MenuItem, ShortcutLettersAreLowerCaseKeysInEveryLocale) {
    testing_support::ExpectSameInEveryLocale([] {
        objc::AutoreleasePool pool;
        std::string wrong;
        const std::pair<const char*, const char*> keys[] = {{"Cmd+I", "i"}, {"Cmd+Shift+I", "i"}, {"Ctrl+Q", "q"}};
        for (const auto& [shortcut, expected] : keys) {
            MenuItem item;
            item.SetKeyboardShortcut(shortcut);
            std::string key = objc::toString(objc::send<objc::Id>(item.Handle(), "keyEquivalent")).ToUTF8();
            if (key != expected) wrong += std::string(shortcut) + " gives " + key + " ";
        }
        return wrong;
    });
}

TEST(Timer, OnceFiresOneTimeAndMultipleKeepsFiring) {
    Application::Shared();
    Timer once, multiple;
    int onceCount = 0, multipleCount = 0;
    once.Action = [&](Timer&) { ++onceCount; };
    multiple.Action = [&](Timer&) { ++multipleCount; };
    once.SetPeriod(20);
    // Mode 1 fires once and then drops to 0, mode 2 repeats, and 0 is stopped.
    once.SetMode(1);
    multiple.SetPeriod(20);
    multiple.SetMode(2);
    // At a period of 20 milliseconds this leaves room for about 15 firings. The test asks for just
    // 3, so a busy machine still passes.
    runLoopFor(0.3);
    EXPECT_EQ(onceCount, 1);
    EXPECT_EQ(once.Mode(), 0);
    EXPECT_GE(multipleCount, 3);
    multiple.SetMode(0);
    int stopped = multipleCount;
    // Long enough for about five more periods, so a timer that went on after mode 0 would show in
    // the count.
    runLoopFor(0.1);
    EXPECT_EQ(multipleCount, stopped);
}

TEST(Toolbar, PressingAnItemRaisesActionWithIt) {
    auto window = New<Window>();
    auto toolbar = New<Toolbar>();
    auto first = New<ToolButton>(), second = New<ToolButton>();
    first->Name = "first";
    second->Name = "second";
    // One button is appended before the toolbar joins the window and one after, so the native
    // count of 2 covers both orders.
    toolbar->Append(first);
    window->AddControl(toolbar);
    toolbar->Append(second);
    EXPECT_EQ(objc::send<objc::NSUInteger>(objc::send<objc::Id>(toolbar->Handle(), "items"), "count"), 2u);
    framework::String pressed;
    toolbar->Action = [&](Toolbar&, ToolItem& item) { pressed = item.Name; };
    // A press is imitated by sending fire: to the item's target with the item as sender. The
    // handler must then receive the ToolItem that belongs to this native item.
    objc::Id item = second->Handle();
    objc::send(objc::send<objc::Id>(item, "target"), "fire:", item);
    EXPECT_EQ(pressed, framework::String("second"));
    second->SetPushed(true);
    EXPECT_TRUE(second->Pushed());
}

TEST(Toolbar, APressedToggleButtonIsTheOnePushedOneOfItsToolbar) {
    auto toolbar = New<Toolbar>();
    auto first = New<ToolButton>(), second = New<ToolButton>(), plain = New<ToolButton>();
    first->Style = second->Style = ToolButton::kToggleStyle;
    // Pushed before it is appended, so the toolbar has to respect a state set while the button
    // stood alone.
    first->SetPushed(true);
    for (const auto& button : {first, second, plain}) toolbar->Append(button);
    // Read inside the handler, because the new state must already be in place when Action is
    // raised, not merely once the press is over.
    bool pushedWhenRaised = false;
    toolbar->Action = [&](Toolbar&, ToolItem& item) { pushedWhenRaised = static_cast<ToolButton&>(item).Pushed(); };
    auto press = [](ToolButton& button) {
        objc::send(objc::send<objc::Id>(button.Handle(), "target"), "fire:", button.Handle());
    };
    // Moves the selection from first to second: among the toggle buttons of one toolbar, pushing
    // one releases the other.
    press(*second);
    EXPECT_TRUE(pushedWhenRaised);
    EXPECT_FALSE(first->Pushed());
    EXPECT_TRUE(second->Pushed());
    // A button of another style is pressed without touching the selection.
    press(*plain);
    EXPECT_FALSE(plain->Pushed());
    EXPECT_TRUE(second->Pushed());
    press(*first);
    EXPECT_TRUE(first->Pushed());
    EXPECT_FALSE(second->Pushed());
}
