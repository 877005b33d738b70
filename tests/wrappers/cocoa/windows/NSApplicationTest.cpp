/*
 * Checks the application wrapper, the wrapper factory, modal sessions, sheets and the dock tile.
 * The modal and sheet tests block in a nested event loop, so whatever ends the session is set up
 * beforehand: a timer, a delayed closure or a click from another process. A run-time delegate
 * class records the sheet's return code in a global, and the end time is kept in another, from
 * which the delay until BeginSheet returns is measured. The application is shared by the tests, so
 * state changed in one can be seen by the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/gui/Timer.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/cocoa/windows/NSApplication.h"
#include "wrappers/cocoa/windows/NSDockTile.h"
#include "wrappers/cocoa/windows/NSDrawer.h"
#include "wrappers/cocoa/windows/NSWindow.h"
#include "wrappers/core/CocoaClasses.h"
#include "tests/harness/RealInput.h"
#include "tests/wrappers/cocoa/windows/WindowTesting.h"

namespace {

using Cocoa::NSApplication;
using Cocoa::NSRect;
using Cocoa::NSWindow;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Makes a fresh window, 200 by 100 at {100, 100}, with style bits 1 and 2 set. It is not on screen
// until something orders it front or runs it.
framework::Ref<NSWindow> panel() {
    return framework::New<NSWindow>(NSRect{{100, 100}, {200, 100}}, 3u, NSWindow::NSBackingStoreBuffered, false);
}

TEST(NSApplication, AppIsOneWrapperOfTheSharedApplication) {
    auto app = NSApplication::App();
    // The very same wrapper comes back each time, unlike a view's superview, which gets a new
    // wrapper on every read.
    EXPECT_EQ(NSApplication::App(), app);
    EXPECT_EQ(app->id(), objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication"));
    auto made = Cocoa::NSObjectFromID(app->id(), false, false);
    EXPECT_EQ(made->ClassName(), "Cocoa.NSApplication");
    EXPECT_EQ(made->Operator_Compare(app.get()), 0);
}

TEST(NSApplication, TheFactoryWrapsWindowsAsWindowsAndDrawersAsResponders) {
    auto window = panel();
    EXPECT_EQ(Cocoa::NSObjectFromID(window->id(), false, false)->ClassName(), "Cocoa.NSWindow");
    objc::Owned drawer(window_testing::NewDrawer());
    // The factory answers a drawer as a plain responder, although an NSDrawer wrapper exists and
    // can be made by hand, as the last check does. Code that needs the drawer's own methods cannot
    // rely on the factory for them.
    EXPECT_EQ(Cocoa::NSObjectFromID(drawer.get(), false, false)->ClassName(), "Cocoa.NSResponder");
    objc::Owned menu(objc::send<objc::Id>(objc::lookUpClass("NSMenu"), "new"));
    EXPECT_EQ(Cocoa::NSObjectFromID(menu.get(), false, false)->ClassName(), "Cocoa.NSMenu");
    EXPECT_TRUE(dynamic_cast<Cocoa::NSResponder*>(framework::New<Cocoa::NSDrawer>(drawer.get(), false).get()));
}

TEST(NSApplication, WithoutAKeyWindowTheKeyWindowIsAWrapperOfNothing) {
    auto app = NSApplication::App();
    // An earlier test may have left a window key, and then the state under test is out of reach,
    // so the test skips rather than fails.
    if (objc::send<objc::Id>(app->id(), "keyWindow")) GTEST_SKIP() << "a window is key";
    auto key = app->KeyWindow();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Operator_Compare(nullptr), 0);
    // An unknown window number gives a null reference, whereas KeyWindow gives a wrapper around
    // nil.
    EXPECT_EQ(app->Window(987654), nullptr);
    EXPECT_THROW(app->UpdateWindowsItem(nullptr), framework::NilObjectException);
}

TEST(NSApplication, ActivationPolicyHelpMenuAndDockTileAreKept) {
    auto app = NSApplication::App();
    using Policy = Cocoa::NSRunningApplication;
    app->ActivationPolicy(Policy::NSApplicationActivationPolicyAccessory);
    EXPECT_EQ(app->ActivationPolicy(), Policy::NSApplicationActivationPolicyAccessory);
    // The policy belongs to the shared application, so it is set to regular again for what runs
    // later.
    app->ActivationPolicy(Policy::NSApplicationActivationPolicyRegular);

    auto menu = framework::New<Cocoa::NSMenu>(objc::send<objc::Id>(objc::lookUpClass("NSMenu"), "new"), true);
    app->HelpMenu(menu);
    EXPECT_EQ(app->HelpMenu()->Operator_Compare(menu.get()), 0);
    // Null is accepted here and takes the menu off the shared application again; the getter then
    // answers null, not a wrapper around nil.
    app->HelpMenu(nullptr);
    EXPECT_EQ(app->HelpMenu(), nullptr);

    auto tile = app->DockTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(app->DockTile()->Operator_Compare(tile.get()), 0) << "one tile";
    EXPECT_FALSE(app->IsFullKeyboardAccessEnabled());
    EXPECT_EQ(app->UserInterfaceLayoutDirection(), NSApplication::NSUserInterfaceLayoutDirectionLeftToRight);
    // The next two calls leave nothing to read back; the test only asks that they return without
    // throwing.
    app->EnableRelaunchOnLogin();
    app->RegisterForRemoteNotification(NSApplication::NSRemoteNotificationTypeBadge);
    EXPECT_NE(NSApplication::NSModalPanelRunLoopMode(), "");
}

TEST(NSApplication, AModalSessionEndsWithTheStopCode) {
    window_testing::KillAfter limit(60s);
    auto app = NSApplication::App();
    auto window = panel();
    // The closure has to run inside the modal loop, because RunModalForWindow below does not
    // return until the session stops.
    window_testing::FireLater stop([&] {
        // The session is stopped only if it belongs to this window; ModalWindow answers a wrapper
        // that can be compared even when no session runs.
        if (app->ModalWindow()->Operator_Compare(window.get()) != 0) return;
        app->StopModal(7);
        // StopModal only marks the session as stopped, and the loop looks at the mark after it has
        // handled an event. Without a posted event it could go on waiting.
        window_testing::PostWakeEvent();
    });
    EXPECT_EQ(app->RunModalForWindow(window), 7);
    EXPECT_THROW(app->RunModalForWindow(nullptr), framework::NilObjectException);
}

// Filled by the delegate callback and never emptied by it, so each run clears the list before its
// sheet begins. Being a list, it also shows a callback that came twice.
std::vector<objc::NSInteger> sheetCodes;
// Taken as soon as EndSheet has returned, as the start of the measured delay.
Clock::time_point sheetEnded;

void sheetDidEnd(objc::Id, objc::Sel, objc::Id, objc::NSInteger code, void*) { sheetCodes.push_back(code); }

void endSheetWith42(objc::Id sheet) {
    NSApplication::App()->EndSheet(framework::New<NSWindow>(sheet, false), 42);
    sheetEnded = Clock::now();
}

// The action of a button on the sheet.
void endSheetOfButton(objc::Id, objc::Sel, objc::Id button) noexcept {
    // The function is noexcept and is called by AppKit, so an exception that got out would end the
    // process. Caught here, it becomes an ordinary test failure.
    try {
        // The button sits on the sheet, so its window is the sheet to end.
        endSheetWith42(objc::send<objc::Id>(button, "window"));
    } catch (const std::exception& caught) {
        ADD_FAILURE() << caught.what();
    }
}

// Returns a new delegate that the caller owns; the tests hold it in an Owned while the sheet runs.
// The class is built once, as its name can be registered only once. In the first type string the
// sheet is at offset 16, the code at 24 and the context at 32, matching sheetDidEnd.
objc::Id sheetDelegate() {
    static objc::ClassRef cls = [] {
        objc::ClassBuilder builder(objc::lookUpClass("NSObject"), "NSApplicationTestSheetDelegate");
        builder.AddMethod(objc::selector("sheetDidEnd:returnCode:contextInfo:"),
                          objc::function_cast<objc::Imp>(&sheetDidEnd), "v40@0:8@16q24^v32");
        builder.AddMethod(objc::selector("endSheetOfButton:"), objc::function_cast<objc::Imp>(&endSheetOfButton),
                          "v24@0:8@16");
        return builder.Register();
    }();
    return objc::send<objc::Id>(cls, "new");
}

TEST(NSApplication, EndingASheetEndsItsSessionWithTheCode) {
    window_testing::KillAfter limit(60s);
    auto app = NSApplication::App();
    auto document = panel(), sheet = panel();
    document->OrderFront();
    objc::Owned delegate(sheetDelegate());
    sheetCodes.clear();
    window_testing::FireLater end([&] { app->EndSheet(sheet, 42); });
    // This blocks until the closure above has ended the sheet, so the code is already recorded
    // when the next line reads it.
    app->BeginSheet(sheet, document, delegate.get(), objc::selector("sheetDidEnd:returnCode:contextInfo:"), nullptr);
    EXPECT_EQ(sheetCodes, std::vector<objc::NSInteger>{42});
    EXPECT_THROW(app->BeginSheet(nullptr, document, nullptr, nullptr, nullptr), framework::NilObjectException);
}

// Runs the sheet over a document window until it ends, and answers how long BeginSheet took to return
// after the end. Nothing else is due in the sheet's loop but a timer 20 s away that ends it with -1, so
// that a loop that misses the end fails the test rather than hanging it.
Clock::duration timeToReturnAfterTheEnd(const framework::Ref<NSWindow>& sheet) {
    auto app = NSApplication::App();
    auto document = panel();
    document->OrderFront();
    objc::Owned delegate(sheetDelegate());
    sheetCodes.clear();
    // If only the backstop ends the sheet, this stays at the clock's epoch and the recorded code
    // is -1, not 42.
    sheetEnded = {};
    framework::gui::Timer backstop;
    backstop.Action = [&](framework::gui::Timer&) { app->EndSheet(sheet, -1); };
    backstop.SetPeriod(20000);
    backstop.SetMode(1);
    app->BeginSheet(sheet, document, delegate.get(), objc::selector("sheetDidEnd:returnCode:contextInfo:"), nullptr);
    return Clock::now() - sheetEnded;
}

TEST(NSApplication, ASheetEndedByAOneShotTimerReturnsAtOnce) {
    window_testing::KillAfter limit(60s);
    auto sheet = panel();
    framework::gui::Timer end;
    end.Action = [&](framework::gui::Timer&) { endSheetWith42(sheet->id()); };
    // After 300 ms the timer fires once and never again. No later tick can wake the loop, so a
    // prompt return shows that the end itself was noticed.
    end.SetPeriod(300);
    end.SetMode(1);
    // One second leaves room for a slow machine yet lies far below the 20 s of the backstop.
    EXPECT_LT(timeToReturnAfterTheEnd(sheet), 1s);
    EXPECT_EQ(sheetCodes, std::vector<objc::NSInteger>{42});
}

// A window becomes key only once the application has finished launching, as a running program has.
// A click on a window that is not key reaches AppKit with its release first, and a button then waits
// for a release that never comes.
void finishLaunching() {
    // Launching is finished at most once in the process, however many tests ask for it.
    static std::once_flag finished;
    std::call_once(finished, [] { objc::send(NSApplication::App()->id(), "finishLaunching"); });
}

// A person ends the sheet with its button: a press, a pause and a release through the X server.
TEST(RealInput, ASheetEndedByAClickOnItsButtonReturnsAtOnce) {
    window_testing::KillAfter limit(60s);
    finishLaunching();
    auto sheet = panel();
    // The search below finds the window by this title, so the two texts must change together.
    sheet->Title("A sheet to click");
    objc::Owned target(sheetDelegate());  // a control does not keep its target
    objc::Owned button(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSButton"), "alloc"),
                                            "initWithFrame:", NSRect{{50, 30}, {100, 40}}));
    objc::send(button.get(), "setTarget:", target.get());
    objc::send(button.get(), "setAction:", objc::selector("endSheetOfButton:"));
    objc::send(objc::send<objc::Id>(sheet->id(), "contentView"), "addSubview:", button.get());
    using realinput::operator+;
    // The click comes from another process, since this thread will be busy in the sheet's loop. It
    // starts before the sheet is shown: --sync makes the search wait for a visible window with the
    // title, half a second passes, and the click then goes to the window found, %1, at the
    // button's centre.
    realinput::Process person(realinput::Steps{"xdotool", "search", "--sync", "--onlyvisible", "--name",
                                               "^A sheet to click$", "sleep", "0.5"} +
                              realinput::Click("%1", realinput::CentreOf(button.get())));
    EXPECT_LT(timeToReturnAfterTheEnd(sheet), 1s);
    EXPECT_EQ(sheetCodes, std::vector<objc::NSInteger>{42});
}

TEST(NSDockTile, TheBadgeValueIsTheLabelReadAsANumber) {
    Cocoa::NSDockTile tile;
    struct Case {
        int32_t set;
        const char* label;
    };
    // Setting a number writes its decimal text as the label, and 0 gives "0" rather than an empty
    // badge.
    for (Case c : {Case{42, "42"}, Case{-7, "-7"}, Case{0, "0"}}) {
        tile.BadgeValue(c.set);
        EXPECT_EQ(tile.BadgeLabel(), c.label);
        EXPECT_EQ(tile.BadgeValue(), c.set);
    }
    struct Read {
        const char* label;
        int32_t value;
    };
    // Reading parses the label and fits it into 32 bits: 1e30 becomes 2147483647, 12.9 loses its
    // fraction and gives 12, and infinity, NaN and text that is no number give 0.
    for (Read r : {Read{"1e30", 2147483647}, Read{"-1e30", -2147483647 - 1}, Read{"inf", 0}, Read{"nan", 0},
                   Read{"12.9", 12}, Read{"abc", 0}}) {
        tile.BadgeLabel(r.label);
        EXPECT_EQ(tile.BadgeValue(), r.value) << r.label;
    }
    objc::Id view = objc::send<objc::Id>(objc::lookUpClass("NSView"), "new");
    auto before = objc::retainCount(view);
    tile.ContentView(view);
    EXPECT_EQ(tile.ContentView(), view);
    // Clearing the content view must give back every reference the tile took, so the count has to
    // return to what it was before the view was set.
    tile.ContentView(nullptr);
    EXPECT_EQ(objc::retainCount(view), before);
    objc::send(view, "release");
}

}  // namespace
