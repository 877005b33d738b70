/*
 * Checks the drawing side of NSView on a real button in a window on screen: caching its picture
 * into a bitmap, locking focus on it and reading its display flags. ButtonOnScreen supplies that
 * setting to each case and hides the window again when the case ends, even if an assertion leaves
 * it early. The results are read partly through the wrappers and partly by messages to the native
 * bitmap, whose bytes show whether anything was drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/graphics/NSBitmapImageRep.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/cocoa/windows/NSWindow.h"

namespace {

using Cocoa::NSRect;
using Cocoa::NSView;

// A window on screen holding a button "Hello" of 80 × 30 points.
struct ButtonOnScreen {
    framework::Ref<Cocoa::NSWindow> window = framework::New<Cocoa::NSWindow>(
        NSRect{{100, 100}, {200, 100}}, 1u, Cocoa::NSWindow::NSBackingStoreBuffered, false);
    framework::Ref<NSView> button;

    ButtonOnScreen() {
        objc::Id native = objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSButton"), "alloc"),
                                               "initWithFrame:", NSRect{{10, 10}, {80, 30}});
        // The wrapper takes over the reference from alloc. The content view below is only
        // borrowed, through a temporary wrapper, because the window owns it.
        button = framework::New<NSView>(native, true);
        objc::send(native, "setTitle:", objc::toNSString("Hello").get());
        framework::New<NSView>(objc::send<objc::Id>(window->id(), "contentView"), false)->AddSubview(button);
        window->OrderFront();
        // Draws immediately, since no event loop runs here to do it later.
        button->Display();
    }
    ~ButtonOnScreen() { window->OrderOut(); }
};

TEST(NSView, AButtonCachedIntoABitmapHasItsSizeAndADrawing) {
    ButtonOnScreen screen;
    NSRect bounds = screen.button->Bounds();
    auto bitmap = screen.button->BitmapImageRepForCachingDisplayInRect(bounds);
    ASSERT_NE(bitmap->id(), nullptr);
    // Each call makes a new bitmap, so the drawing has to be cached into the one that is examined
    // afterwards.
    EXPECT_NE(screen.button->BitmapImageRepForCachingDisplayInRect(bounds).get(), bitmap.get());
    screen.button->CacheDisplayInRectToBitmapImageRep(bounds, bitmap);
    auto wide = objc::send<objc::NSInteger>(bitmap->id(), "pixelsWide");
    auto high = objc::send<objc::NSInteger>(bitmap->id(), "pixelsHigh");
    // Pixels equal points here, which holds at a backing scale of 1.
    EXPECT_EQ(wide, 80);
    EXPECT_EQ(high, 30);
    const auto* data = objc::send<unsigned char*>(bitmap->id(), "bitmapData");
    auto rowBytes = objc::send<objc::NSInteger>(bitmap->id(), "bytesPerRow");
    ASSERT_NE(data, nullptr);
    const unsigned char* end = data + rowBytes * high;
    // Looks for the first two neighbouring bytes that differ. Bytes 0, 0, 255 stop the search at
    // the second 0, whereas a bitmap filled with a single byte value reaches the end, which means
    // that nothing was drawn.
    EXPECT_NE(std::adjacent_find(data, end, std::not_equal_to<>{}), end);
}

TEST(NSView, CachingIntoNoBitmapSendsNothingOrRaises) {
    ButtonOnScreen screen;
    NSRect bounds = screen.button->Bounds();
    // A null reference raises, while a wrapper around nil, in the next check, is accepted and
    // leaves nothing to draw into.
    EXPECT_THROW(screen.button->CacheDisplayInRectToBitmapImageRep(bounds, nullptr), framework::NilObjectException);
    EXPECT_NO_THROW(screen.button->CacheDisplayInRectToBitmapImageRep(
        bounds, framework::New<Cocoa::NSBitmapImageRep>(nullptr, false)));
}

TEST(NSView, TheFocusViewIsTheViewDrawing) {
    ButtonOnScreen screen;
    auto outside = NSView::FocusView();
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->Operator_Compare(nullptr), 0);
    // An assertion and not an expectation, because the unlock below is only valid after a lock
    // that succeeded.
    ASSERT_TRUE(screen.button->LockFocusIfCanDraw());
    EXPECT_TRUE(*NSView::FocusView() == *screen.button);
    screen.button->UnlockFocus();
}

TEST(NSView, DisplayFlagsRoundTrip) {
    ButtonOnScreen screen;
    auto& view = *screen.button;
    view.Hidden(true);
    EXPECT_TRUE(view.Hidden());
    EXPECT_TRUE(view.HiddenOrHasHiddenAncestor());
    view.Hidden(false);
    // Cleared first, so that the flag read after the translation is due to the translation and not
    // to the hiding and showing above.
    view.NeedsDisplay(false);
    view.TranslateRectsNeedingDisplayInRectBy({{0, 0}, {80, 30}}, {10, 0});
    EXPECT_TRUE(view.NeedsDisplay());
    Cocoa::NSRect rects[4]{};
    // Starts at -1, a value that fails the check, so a call that never wrote the count would be
    // noticed. The upper bound is the size of the array.
    int32_t count = -1;
    view.GetRectsExposedDuringLiveResizeCount(rects, count);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, 4);
    view.WillDraw();
    view.DidHide();
    view.DidUnhide();
}

}  // namespace
