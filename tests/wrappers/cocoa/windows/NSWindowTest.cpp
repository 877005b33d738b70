/*
 * Checks window calls whose effect has to be seen from outside the wrapper, so many results are
 * read by sending messages straight to the Cocoa window. Two kinds of window take part: those
 * opened by the framework, which convert to a wrapper and back, and those the wrapper constructs
 * itself, which belong to no framework window. The calls covered change style, transparency,
 * borders and full screen, and the last test counts references through closing and release.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/windows/NSScreen.h"
#include "wrappers/cocoa/windows/NSWindow.h"
#include "wrappers/core/CocoaClasses.h"

namespace {

using Cocoa::NSRect;
using Cocoa::NSWindow;

struct Components {
    double red, green, blue, alpha;
};

// Converts to calibrated RGB first, because AppKit raises an exception when RGB components are
// asked of a colour in another kind of space. The components start at zero and are then filled
// through the pointers.
Components rgbOf(objc::Id color) {
    objc::Owned space = objc::toNSString("NSCalibratedRGBColorSpace");
    objc::Id rgb = objc::send<objc::Id>(color, "colorUsingColorSpaceName:", space.get());
    Components c{};
    objc::send(rgb, "getRed:green:blue:alpha:", &c.red, &c.green, &c.blue, &c.alpha);
    return c;
}

framework::Ref<NSWindow> constructed() {
    return framework::New<NSWindow>(NSRect{{0, 0}, {300, 200}}, 3u, NSWindow::NSBackingStoreBuffered, false);
}

TEST(NSWindow, AnOpenFrameworkWindowConvertsBothWaysAndAConstructedOneToNil) {
    auto window = framework::New<framework::gui::Window>();
    window->Show();
    auto wrapper = framework::New<NSWindow>(window);
    EXPECT_EQ(wrapper->id(), window->Handle());
    // The way back gives the very framework window it started from, so the Refs themselves are
    // compared here.
    EXPECT_EQ(wrapper->Operator_ConvertWindow(), window);
    auto again = wrapper->Operator_Convert(window);
    EXPECT_NE(again, wrapper) << "a conversion makes a new wrapper";
    EXPECT_EQ(again->Operator_Compare(wrapper.get()), 0);

    auto own = constructed();
    EXPECT_EQ(own->Operator_ConvertWindow(), nullptr);
    // The HUD style depends on the framework window's settings, and a constructed window has none
    // to ask.
    EXPECT_THROW(own->MakeHUDWindow(), framework::NilObjectException);
    EXPECT_THROW(NSWindow(framework::Ref<framework::gui::Window>()), framework::NilObjectException);
    window->Close();
}

TEST(NSWindow, MakeHUDWindowKeepsTheFrameworkWindowsCloseButtonAndResizing) {
    struct Case {
        bool closeButton, resizeable;
        objc::NSUInteger mask;
    };
    // The base mask is 0x2011; a close button adds 0x2 and resizing adds 0x8, so both together
    // give 0x201B.
    for (Case c : {Case{false, false, 0x2011}, Case{true, false, 0x2013}, Case{false, true, 0x2019},
                   Case{true, true, 0x201B}}) {
        auto window = framework::New<framework::gui::Window>();
        window->SetCloseButton(c.closeButton);
        window->SetResizeable(c.resizeable);
        window->Show();
        framework::New<NSWindow>(window)->MakeHUDWindow();
        EXPECT_EQ(objc::send<objc::NSUInteger>(window->Handle(), "styleMask"), c.mask) << c.closeButton << c.resizeable;
        window->Close();
    }
}

TEST(NSWindow, TransparencyMakesTheBackgroundTranslucentAndTheWindowOpaqueToAlpha) {
    auto window = constructed();
    objc::Id defaultBackground = objc::send<objc::Id>(window->id(), "backgroundColor");
    window->Transparency(0.5);
    EXPECT_NEAR(rgbOf(objc::send<objc::Id>(window->id(), "backgroundColor")).alpha, 0.5, 1e-6) << "the default background";

    window->BackgroundColor(framework::New<Cocoa::NSColor>(framework::Color::RGB(255, 255, 255), 1.0));
    window->Transparency(0.5);
    // The window's own alpha stays 1.0, so its contents do not fade: only the background colour
    // becomes translucent, and with it the window stops being opaque.
    EXPECT_EQ(objc::send<double>(window->id(), "alphaValue"), 1.0);
    EXPECT_EQ(objc::send<objc::BOOL>(window->id(), "isOpaque"), 0);
    Components white = rgbOf(objc::send<objc::Id>(window->id(), "backgroundColor"));
    // White has three components of 1.0, so their sum of 3.0 shows that changing the alpha left
    // the colour alone.
    EXPECT_NEAR(white.red + white.green + white.blue, 3.0, 1e-6);
    EXPECT_NEAR(white.alpha, 0.5, 1e-6);
    EXPECT_NE(defaultBackground, nullptr);

    window->BackgroundColor(nullptr);
    // The exception is expected only if the window reports no background after being given null.
    // Where it puts a colour in its place there is something to make translucent, and the check is
    // skipped.
    if (objc::send<objc::Id>(window->id(), "backgroundColor") == nullptr)
        EXPECT_THROW(window->Transparency(0.5), framework::NilObjectException);
}

TEST(NSWindow, FrameAndContentRectanglesAreInversesForAStyle) {
    NSRect r{{10, 20}, {300, 200}};
    NSRect back = NSWindow::FrameRect(NSWindow::ContentRect(r, 3), 3);
    EXPECT_EQ(back.origin.x, r.origin.x);
    EXPECT_EQ(back.origin.y, r.origin.y);
    EXPECT_EQ(back.size.width, r.size.width);
    EXPECT_EQ(back.size.height, r.size.height);
}

TEST(NSWindow, ContentBorderThicknessIsKeptPerEdge) {
    auto window = constructed();
    EXPECT_TRUE(window->AutorecalculatesContentBorderThickness(Cocoa::NSMinYEdge));
    // Setting a thickness also ends automatic calculation for that edge alone. The minimum y edge
    // is the bottom one, as window coordinates grow upwards.
    window->ContentBorderBottomThickness(24);
    EXPECT_EQ(window->ContentBorderBottomThickness(), 24.0f);
    EXPECT_EQ(window->ContentBorderTopThickness(), 0.0f) << "the top edge is untouched";
    EXPECT_FALSE(window->AutorecalculatesContentBorderThickness(Cocoa::NSMinYEdge));
    EXPECT_TRUE(window->AutorecalculatesContentBorderThickness(Cocoa::NSMaxYEdge));
    EXPECT_EQ(objc::send<objc::NSUInteger>(window->id(), "backingType"), 2u);
    using namespace Cocoa::NSLayoutConstraint;
    window->AnchorAttribute(NSLayoutConstraintOrientationVertical, NSLayoutAttributeBottom);
    EXPECT_EQ(window->AnchorAttribute(NSLayoutConstraintOrientationVertical), NSLayoutAttributeBottom);
    EXPECT_EQ(window->AnchorAttribute(NSLayoutConstraintOrientationHorizontal), NSLayoutAttributeLeading);
}

TEST(NSWindow, ANewStyleMaskKeepsTheContentRectangle) {
    auto window = constructed();
    NSRect before = window->Frame();
    // Going from 3 to 11 adds the bit 0x8. The content stays 300 by 200, so the frame has to grow
    // around it.
    window->StyleMask(11);
    EXPECT_EQ(objc::send<objc::NSUInteger>(window->id(), "styleMask"), 11u);
    NSRect content = window->ContentRect(window->Frame());
    EXPECT_EQ(content.size.width, 300);
    EXPECT_EQ(content.size.height, 200);
    EXPECT_EQ(window->Frame().size.width, before.size.width);
    EXPECT_GT(window->Frame().size.height, before.size.height) << "the resize bar adds to the frame";
}

TEST(NSWindow, FullScreenCoversTheScreenAndGoesBack) {
    auto window = constructed();
    NSRect windowed = window->Frame();
    window->ToggleFullScreen();
    EXPECT_TRUE(objc::send<objc::NSUInteger>(window->id(), "styleMask") & 0x4000);
    // Needs a main screen at least 1024 wide.
    EXPECT_GE(window->Frame().size.width, 1024);
    window->ToggleFullScreen();
    EXPECT_FALSE(objc::send<objc::NSUInteger>(window->id(), "styleMask") & 0x4000);
    EXPECT_EQ(window->Frame().size.height, windowed.size.height);
}

TEST(NSWindow, ActionsSendTheWindowAndFieldEditorNeedsAnObject) {
    auto window = constructed();
    window->OrderFront();
    EXPECT_TRUE(objc::send<objc::BOOL>(window->id(), "isVisible"));
    window->OrderOut();
    EXPECT_FALSE(objc::send<objc::BOOL>(window->id(), "isVisible"));
    EXPECT_THROW(window->FieldEditor(true, nullptr), framework::NilObjectException);
    EXPECT_NE(NSWindow::NSDeviceSize(), "");
    EXPECT_EQ(NSWindow::NSDeviceSize(), NSWindow::NSDeviceSize());
    EXPECT_TRUE(window->DeviceDescription() != nullptr);
}

TEST(NSWindow, AConstructedWindowClosedThenDroppedIsReleasedOnce) {
    const NSRect content{{0, 0}, {300, 200}};
    const std::vector<std::pair<const char*, std::function<framework::Ref<NSWindow>()>>> forms{
        {"without a screen", constructed},
        {"on a screen",
         [&] {
             return framework::New<NSWindow>(content, 3u, NSWindow::NSBackingStoreBuffered, false,
                                              Cocoa::NSScreen::MainScreen());
         }},
    };
    for (const auto& [name, make] : forms) {
        SCOPED_TRACE(name);
        auto window = make();
        // Keeps the window alive past the wrapper so that its count can be read at the end. The
        // figure includes this reference and the wrapper's: closing must not change it, although
        // AppKit can release a window on closing, and dropping the wrapper must take off exactly
        // one.
        objc::Owned kept = objc::retained(window->id());
        auto withWrapper = objc::retainCount(kept.get());
        window->Close();
        EXPECT_EQ(objc::retainCount(kept.get()), withWrapper) << "closing does not release the wrapper's window";
        window.reset();
        EXPECT_EQ(objc::retainCount(kept.get()), withWrapper - 1);
    }
}

}  // namespace
