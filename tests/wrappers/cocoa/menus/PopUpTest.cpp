#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/harness/RealInput.h"
#include "tests/wrappers/cocoa/windows/WindowTesting.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"

using Cocoa::NSMenu;
using Cocoa::NSMenuItem;
using framework::Ref;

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

}  // namespace
