/*
 * Checks a view's full-screen mode, its key view loop and its focus ring settings through the
 * wrapper class. Each test makes views from integer frames, changes them through the wrapper and
 * reads the state back; leaving full screen is the exception, sent straight to the native object.
 * A null argument where an object is required must raise NilObjectException, while an unset key
 * view link is answered by a wrapper around nil.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "tests/wrappers/cocoa/views/ViewTesting.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/cocoa/windows/NSScreen.h"
#include "wrappers/cocoa/windows/NSWindow.h"

namespace {

using Cocoa::NSRect;
using Cocoa::NSView;
using view_testing::ExpectRect;

TEST(NSView, FullScreenCoversTheScreenAndGoesBackInPlace) {
    auto parent = framework::New<NSView>(0, 0, 300, 300);
    auto view = framework::New<NSView>(10, 20, 30, 40);
    parent->AddSubview(view);
    auto screen = Cocoa::NSScreen::MainScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(view->IsInFullScreenMode());
    ASSERT_TRUE(view->EnterFullScreenModeWithOptions(screen, nullptr));
    EXPECT_TRUE(view->IsInFullScreenMode());
    NSRect screenFrame = screen->Frame();
    // In full screen the view fills a window, so its own origin is {0, 0} while the window carries
    // the screen's origin.
    ExpectRect(view->Frame(), {{0, 0}, screenFrame.size});
    ExpectRect(view->Window()->Frame(), screenFrame);
    objc::send(view->id(), "exitFullScreenModeWithOptions:", objc::Id{nullptr});
    EXPECT_FALSE(view->IsInFullScreenMode());
    EXPECT_TRUE(*view->Superview() == *parent);
    ExpectRect(view->Frame(), {{10, 20}, {30, 40}});
}

TEST(NSView, FullScreenNeedsAScreen) {
    auto view = framework::New<NSView>(0, 0, 10, 10);
    EXPECT_THROW(view->EnterFullScreenModeWithOptions(nullptr, nullptr), framework::NilObjectException);
    EXPECT_FALSE(view->IsInFullScreenMode());
}

TEST(NSView, TheKeyViewLoopAnswersWrappersAroundNilAtItsEnds) {
    auto view = framework::New<NSView>(0, 0, 10, 10), next = framework::New<NSView>(0, 0, 10, 10);
    auto none = view->NextKeyView();
    ASSERT_NE(none, nullptr);
    // Comparing with null gives 0 for a wrapper around nil; the non-null check above tells that
    // apart from a missing wrapper.
    EXPECT_EQ(none->Operator_Compare(nullptr), 0);
    view->NextKeyView(next);
    auto first = view->NextKeyView(), second = view->NextKeyView();
    // Two reads give two wrappers of one native view, so identity has to be tested with the
    // wrappers' own ==.
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(*first == *next);
    EXPECT_TRUE(*next->PreviousKeyView() == *view);
    EXPECT_THROW(view->NextKeyView(nullptr), framework::NilObjectException);
    EXPECT_THROW(view->Autoscroll(nullptr), framework::NilObjectException);
}

TEST(NSView, FocusRingTypesAndMasks) {
    auto view = framework::New<NSView>(0, 0, 10, 10), other = framework::New<NSView>(0, 0, 5, 5);
    view->FocusRingType(NSView::NSFocusRingTypeNone);
    EXPECT_EQ(view->FocusRingType(), NSView::NSFocusRingTypeNone);
    EXPECT_EQ(view->DefaultFocusRingType(), other->DefaultFocusRingType());
    ExpectRect(view->FocusRingMaskBounds(), {});
    view->DrawFocusRingMask();
    view->NoteFocusRingMaskChanged();
}

}  // namespace
