#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/Timer.h"
#include "tests/harness/RealInput.h"
#include "tests/wrappers/cocoa/windows/WindowTesting.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"

using Cocoa::NSMenu;
using Cocoa::NSMenuItem;
using framework::Ref;
using realinput::Steps;
using realinput::operator+;

namespace {

struct Rect {
    Cocoa::NSPoint origin;
    Cocoa::NSSize size;
};

objc::Owned openWindow() {
    objc::Owned window(objc::send<objc::Id>(objc::lookUpClass("NSWindow"), "alloc"));
    window = objc::Owned(objc::send<objc::Id>(window.take(), "initWithContentRect:styleMask:backing:defer:",
                                              Rect{{200, 200}, {300, 200}}, objc::NSUInteger{1}, objc::NSUInteger{2},
                                              objc::BOOL{0}));
    objc::send(window.get(), "setReleasedWhenClosed:", objc::BOOL{0});
    objc::send(window.get(), "orderFrontRegardless");
    realinput::DispatchUntil([] { return false; }, 0.5);
    return window;
}

// Where a point of the view lies on the X screen, whose origin is the top-left corner.
Cocoa::NSPoint onXScreen(objc::Id view, Cocoa::NSPoint point) {
    objc::Id window = objc::send<objc::Id>(view, "window");
    auto inWindow = objc::send<Cocoa::NSPoint>(view, "convertPoint:toView:", point, objc::Id{});
    auto frame = objc::send<Rect>(window, "frame");
    auto screen = objc::send<Rect>(objc::send<objc::Id>(window, "screen"), "frame");
    return {frame.origin.x + inWindow.x, screen.size.height - (frame.origin.y + inWindow.y)};
}

TEST(PopUp, ARealClickOnAnItemChoosesIt) {
    window_testing::KillAfter limit(std::chrono::seconds(15));
    objc::Owned window = openWindow();
    objc::Id view = objc::send<objc::Id>(window.get(), "contentView");

    NSMenu menu("Pop");
    menu.Append("First", "", "");
    menu.Append("Second", "", "");
    menu.Append("Third", "", "");
    std::vector<std::string> lines;
    menu.WillOpen = [&](NSMenu& sender, const Ref<NSMenu>& argument) {
        EXPECT_TRUE(sender == *argument);
        lines.push_back("open");
    };
    menu.WillHighlightItem = [&](NSMenu&, const Ref<NSMenu>&, const Ref<NSMenuItem>& item) {
        lines.push_back("highlight " + (item->id() ? item->Title().ToUTF8() : std::string("nil")));
    };
    menu.MenuAction = [&](NSMenu& sender, const Ref<NSMenu>& argument, const Ref<NSMenuItem>& item) {
        EXPECT_TRUE(sender == *argument);
        lines.push_back("action " + item->Title().ToUTF8());
    };
    menu.DidClose = [&](NSMenu&, const Ref<NSMenu>&) { lines.push_back("close"); };

    objc::Id menuView = objc::send<objc::Id>(menu.id(), "menuRepresentation");
    objc::send(menuView, "sizeToFit");
    auto item = objc::send<Rect>(menuView, "rectOfItemAtIndex:", objc::NSInteger{1});
    Cocoa::NSPoint location{40, 150}, corner = onXScreen(view, location);
    // GNUstep shows a context menu where the pointer is, as a person's right click has it.
    realinput::Process({"xdotool", "mousemove", std::to_string(static_cast<int>(corner.x)),
                        std::to_string(static_cast<int>(corner.y))}).WaitFor(10);
    int x = static_cast<int>(corner.x + item.origin.x + item.size.width / 2);
    int y = static_cast<int>(corner.y + item.origin.y + item.size.height / 2);
    realinput::Process press({"xdotool", "sleep", "1.5", "mousemove", std::to_string(x), std::to_string(y), "sleep",
                              "0.3", "mousedown", "1", "sleep", "0.3", "mouseup", "1"});

    EXPECT_TRUE(menu.PopUpMenuPositioningItem(nullptr, location, view));
    EXPECT_EQ(lines, (std::vector<std::string>{"open", "highlight Second", "action Second", "close"}));
    objc::send(window.get(), "close");
}

std::string whole(double value) { return std::to_string(static_cast<int>(value)); }

// A press, a pause and a release of the left button at a point of the X screen.
Steps clickAt(Cocoa::NSPoint at) {
    return {"mousemove", whole(at.x), whole(at.y), "sleep", "0.3", "mousedown", "1", "sleep", "0.3", "mouseup", "1"};
}

// A window whose content view pops up a menu of three items with the pointer where the menu shows; what
// the menu reports is written down in order.
struct PoppingUp {
    objc::Owned window = openWindow();
    objc::Id view = objc::send<objc::Id>(window.get(), "contentView");
    NSMenu menu{"Pop"};
    Cocoa::NSPoint location{40, 150}, corner = onXScreen(view, location);
    std::vector<std::string> lines;

    PoppingUp() {
        for (const char* title : {"First", "Second", "Third"}) menu.Append(title, "", "");
        menu.WillOpen = [this](NSMenu&, const Ref<NSMenu>&) { lines.push_back("open"); };
        menu.WillHighlightItem = [this](NSMenu&, const Ref<NSMenu>&, const Ref<NSMenuItem>& item) {
            lines.push_back("highlight " + (item->id() ? item->Title().ToUTF8() : std::string("nil")));
        };
        menu.MenuAction = [this](NSMenu&, const Ref<NSMenu>&, const Ref<NSMenuItem>& item) {
            lines.push_back("action " + item->Title().ToUTF8());
        };
        menu.DidClose = [this](NSMenu&, const Ref<NSMenu>&) { lines.push_back("close"); };
        realinput::Process({"xdotool", "mousemove", whole(corner.x), whole(corner.y)}).WaitFor(10);
    }
    ~PoppingUp() { objc::send(window.get(), "close"); }

    // The middle of the middle item ("Second") on the X screen once the menu shows.
    Cocoa::NSPoint MiddleItem() {
        objc::Id menuView = objc::send<objc::Id>(menu.id(), "menuRepresentation");
        objc::send(menuView, "sizeToFit");
        auto item = objc::send<Rect>(menuView, "rectOfItemAtIndex:", objc::NSInteger{1});
        return {corner.x + item.origin.x + item.size.width / 2, corner.y + item.origin.y + item.size.height / 2};
    }
    bool PopUp() { return menu.PopUpMenuPositioningItem(nullptr, location, view); }
};

// Should the menu stay open, a click on an item long after ends it with an action the test does not expect.
Steps thenChoosingLater(PoppingUp& popping) { return Steps{"sleep", "6"} + clickAt(popping.MiddleItem()); }

// The caller pops the menu up while the press that asked for it is still held, as from a mouse-down.
void holdRightButton() {
    realinput::Process({"xdotool", "mousedown", "3"}).WaitFor(10);
    realinput::DispatchUntil([] { return false; }, 0.5);
}

// Whether a mouse release waits in the queue, where the next tracking of a menu would take it for the
// person's; reading it takes it away.
bool releaseLeftWaiting() {
    constexpr objc::NSUInteger kReleases = (1u << 2) | (1u << 4) | (1u << 26);
    objc::Id app = objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication");
    return objc::send<objc::Id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:", kReleases,
                                objc::send<objc::Id>(objc::lookUpClass("NSDate"), "distantPast"),
                                framework::gui::native::constant("NSEventTrackingRunLoopMode"), objc::BOOL{1}) != nullptr;
}

TEST(PopUp, OneRealClickOutsideClosesIt) {
    window_testing::KillAfter limit(std::chrono::seconds(60));
    struct Place {
        const char* name;
        std::optional<Cocoa::NSPoint> inView;  // none: on the bare screen, away from every window
    };
    for (const auto& place : {Place{"beside the menu in its window", Cocoa::NSPoint{250, 30}}, Place{"on the desktop", {}}}) {
        SCOPED_TRACE(place.name);
        PoppingUp popping;
        Cocoa::NSPoint outside = place.inView ? onXScreen(popping.view, *place.inView) : Cocoa::NSPoint{1100, 900};
        realinput::Process person(Steps{"xdotool", "sleep", "1.5"} + clickAt(outside) + thenChoosingLater(popping));

        EXPECT_FALSE(popping.PopUp());
        EXPECT_EQ(popping.lines, (std::vector<std::string>{"open", "close"}));
    }
}

TEST(PopUp, ReleasingTheButtonThatOpenedItLeavesItOpenForAChoice) {
    window_testing::KillAfter limit(std::chrono::seconds(30));
    PoppingUp popping;
    holdRightButton();
    Cocoa::NSPoint item = popping.MiddleItem();
    realinput::Process person(Steps{"xdotool", "sleep", "1.5", "mouseup", "3", "sleep", "1"} + clickAt(item));

    EXPECT_TRUE(popping.PopUp());
    EXPECT_EQ(popping.lines, (std::vector<std::string>{"open", "highlight Second", "action Second", "close"}));
}

TEST(PopUp, CancellingFromATimerClosesItWithoutAction) {
    window_testing::KillAfter limit(std::chrono::seconds(120));
    struct Case {
        const char* name;
        void (NSMenu::*cancel)();
        bool held;  // the press that asked for the menu is still held and the pointer has not moved
    };
    for (const auto& each : {Case{"CancelTracking", &NSMenu::CancelTracking, false},
                             Case{"CancelTrackingWithoutAnimation", &NSMenu::CancelTrackingWithoutAnimation, false},
                             Case{"CancelTracking while held", &NSMenu::CancelTracking, true},
                             Case{"CancelTrackingWithoutAnimation while held", &NSMenu::CancelTrackingWithoutAnimation, true}}) {
        SCOPED_TRACE(each.name);
        PoppingUp popping;
        Steps before{"sleep", "1.5"};
        if (each.held) {
            holdRightButton();
        } else {
            Cocoa::NSPoint item = popping.MiddleItem();
            before = before + Steps{"mousemove", whole(item.x), whole(item.y)};
        }
        realinput::Process person(Steps{"xdotool"} + before + thenChoosingLater(popping));
        auto timer = framework::New<framework::gui::Timer>();
        timer->Action = [&](framework::gui::Timer&) { (popping.menu.*each.cancel)(); };
        timer->SetPeriod(2500);
        timer->SetMode(1);

        EXPECT_FALSE(popping.PopUp());
        EXPECT_FALSE(releaseLeftWaiting());
        if (each.held) {
            EXPECT_EQ(popping.lines, (std::vector<std::string>{"open", "close"}));
            realinput::Process({"xdotool", "mouseup", "3"}).WaitFor(10);
            realinput::DispatchUntil([] { return false; }, 0.5);
        } else {
            EXPECT_EQ(popping.lines, (std::vector<std::string>{"open", "highlight Second", "highlight nil", "close"}));
        }
    }
}

TEST(PopUp, CancellingAMenuThatIsNotTrackingDoesNothing) {
    NSMenu menu("Idle");
    menu.Append("First", "", "");
    bool closed = false;
    menu.DidClose = [&](NSMenu&, const Ref<NSMenu>&) { closed = true; };
    menu.CancelTracking();
    menu.CancelTrackingWithoutAnimation();
    EXPECT_FALSE(releaseLeftWaiting());
    EXPECT_FALSE(closed);
}

}  // namespace
