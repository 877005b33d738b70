/*
 * Checks the core of the view wrapper: construction, geometry, the view tree, sorting of subviews
 * and drawing flags. Views are built from integer frames or around a native object, changed
 * through the wrapper and read back. The tree tests pin down how absence is answered, which is by
 * a wrapper around nil for some getters and by a null reference for others. They also separate two
 * failures: a null argument raises NilObjectException, and a refusal by the platform arrives as
 * ObjCException.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/ObjCException.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"
#include "tests/wrappers/cocoa/views/ViewTesting.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/cocoa/windows/NSWindow.h"

namespace {

using Cocoa::NSRect;
using Cocoa::NSView;
using view_testing::ExpectRect;

framework::Ref<NSView> taggedView(objc::NSInteger tag) {
    // NSView's own tag is fixed at -1; a view that keeps one is a control.
    objc::Id button = objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSButton"), "alloc"), "init");
    // The tag goes to the button directly, and the view wrapper made from it then reads it back
    // through Tag.
    objc::send(button, "setTag:", tag);
    return framework::New<NSView>(button, true);
}

TEST(NSView, TheIntegerConstructorFramesAndBoundsTheView) {
    auto view = framework::New<NSView>(0, 0, 100, 50);
    ExpectRect(view->Frame(), {{0, 0}, {100, 50}});
    auto placed = framework::New<NSView>(10, 20, 30, 40);
    ExpectRect(placed->Frame(), {{10, 20}, {30, 40}});
    ExpectRect(placed->Bounds(), {{0, 0}, {30, 40}});
    // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold. Passing through
    // float on the way would give 16777216.
    auto large = framework::New<NSView>(16777217, 0, 1, 1);
    EXPECT_EQ(large->Frame().origin.x, 16777217.0);
    EXPECT_NE(NSView::ClassRef(), nullptr);
}

TEST(NSView, GeometryReadsBackWhatWasSet) {
    auto view = framework::New<NSView>(10, 20, 30, 40);
    view->FrameSize({70, 80});
    ExpectRect(view->Frame(), {{10, 20}, {70, 80}});
    // 18 is 2 + 16, so two separate bits have to survive the round trip.
    view->AutoresizingMask(18);
    EXPECT_EQ(view->AutoresizingMask(), 18);
    view->RotateByAngle(30);
    view->RotateByAngle(15);
    // The rotation is relative, so 30 and then 15 add up to 45. The comparison allows for rounding
    // in the last places.
    EXPECT_DOUBLE_EQ(view->BoundsRotation(), 45.0);
    view->AutoresizesSubviews(false);
    EXPECT_FALSE(view->AutoresizesSubviews());
    view->PostsFrameChangedNotifications(true);
    EXPECT_TRUE(view->PostsFrameChangedNotifications());
}

TEST(NSView, BackingAlignedRectGoesOutwardOnEveryEdge) {
    auto view = framework::New<NSView>(0, 0, 10, 10);
    constexpr int32_t kAllEdgesOutward = 0xF00;
    // The rectangle runs from 0.3 to 10.5 across and from 0.6 to 10.8 up. Moving each edge outward
    // gives 0 to 11 both ways, hence an origin of 0 and a size of 11.
    ExpectRect(view->BackingAlignedRect({{0.3, 0.6}, {10.2, 10.2}}, kAllEdgesOutward), {{0, 0}, {11, 11}});
    Cocoa::NSPoint point = view->ConvertPointFromBacking({3, 4});
    EXPECT_EQ(point.x, 3.0);
    EXPECT_EQ(point.y, 4.0);
    view->DidChangeBackingProperties();
}

TEST(NSView, ARootViewAnswersWrappersAroundNil) {
    auto view = framework::New<NSView>(0, 0, 10, 10);
    auto superview = view->Superview();
    ASSERT_NE(superview, nullptr);
    EXPECT_EQ(superview->Operator_Compare(nullptr), 0);
    // A wrapper around nil must itself answer with another one, so that a walk up the tree can go
    // past the root without a null reference.
    auto again = superview->Superview();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Operator_Compare(nullptr), 0);
    EXPECT_EQ(view->Window()->Operator_Compare(nullptr), 0);
    EXPECT_EQ(view->EnclosingMenuItem()->Operator_Compare(nullptr), 0);
    // These two lookups answer a null reference when they find nothing, unlike Superview, Window
    // and EnclosingMenuItem above, so callers must test them differently.
    EXPECT_EQ(view->EnclosingScrollView(), nullptr);
    EXPECT_EQ(view->WithTag(1234), nullptr);
}

TEST(NSView, SubviewsComeAndGo) {
    auto parent = framework::New<NSView>(0, 0, 100, 100);
    auto child = framework::New<NSView>(0, 0, 10, 10);
    parent->AddSubview(child);
    auto first = child->Superview(), second = child->Superview();
    // Each read of the superview makes a new wrapper, so pointers differ while == compares the
    // native views.
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(*first == *second);
    EXPECT_TRUE(*first == *parent);
    EXPECT_TRUE(child->IsDescendantOf(parent));
    EXPECT_TRUE(*child->AncestorSharedWithView(parent) == *parent);
    EXPECT_EQ(parent->Subviews()->Count(), 1);
    child->RemoveFromSuperview();
    EXPECT_EQ(parent->Subviews()->Count(), 0);
    // After removal the child is a root again and answers a wrapper around nil.
    EXPECT_EQ(child->Superview()->Operator_Compare(nullptr), 0);
}

TEST(NSView, NilArgumentsRaiseBeforeAnythingIsSent) {
    auto view = framework::New<NSView>(0, 0, 10, 10);
    EXPECT_THROW(view->AddSubview(nullptr), framework::NilObjectException);
    EXPECT_THROW(view->WillMoveToSuperView(nullptr), framework::NilObjectException);
    EXPECT_THROW(view->AddSubviewPositionedRelativeTo(view, NSView::NSWindowAbove, nullptr),
                 framework::NilObjectException);
    EXPECT_THROW(view->Subviews(nullptr), framework::NilObjectException);
    // A null window is a legal argument here, since a view that leaves its window is told so with
    // nil.
    EXPECT_NO_THROW(view->WillMoveToWindow(nullptr));
    // A wrapper around nil goes as nil, and the platform itself refuses it.
    EXPECT_THROW(view->Subviews(framework::New<Cocoa::NSArray>(nullptr, false)), framework::ObjCException);
}

// Comparison function that puts the larger tag first: for tags 1 and 2 it answers 1, which places
// the second view ahead. The context must point to an int, which is raised by one on each call and
// so shows that the pointer arrives.
objc::NSInteger byTagDescending(objc::Id first, objc::Id second, void* context) {
    ++*static_cast<int*>(context);
    objc::NSInteger a = objc::send<objc::NSInteger>(first, "tag"), b = objc::send<objc::NSInteger>(second, "tag");
    return a < b ? 1 : a > b ? -1 : 0;
}

TEST(NSView, SortingByTagReversesTheSubviewsAndSeesTheContext) {
    auto parent = framework::New<NSView>(0, 0, 100, 100);
    // The tags go in as 1, 2, 3, the reverse of the wanted order, so the check fails if the sort
    // does nothing.
    for (objc::NSInteger tag : {1, 2, 3}) parent->AddSubview(taggedView(tag));
    int calls = 0;
    parent->SortSubviewsUsingFunction(&byTagDescending, &calls);
    // How many comparisons a sort makes is its own affair, so the test asks only for more than
    // none.
    EXPECT_GT(calls, 0);
    std::vector<int32_t> tags;
    auto subviews = parent->Subviews();
    // Value gives the native object, so each one gets a borrowed wrapper, made with false, just to
    // read its tag.
    for (int32_t index = 0; index < subviews->Count(); ++index)
        tags.push_back(framework::New<NSView>(subviews->Value(index), false)->Tag());
    EXPECT_EQ(tags, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_NE(parent->WithTag(2), nullptr);
}

TEST(NSView, LayerAndConcurrentDrawingFlagsRoundTrip) {
    auto view = framework::New<NSView>(0, 0, 10, 10);
    EXPECT_FALSE(view->WantsLayer());
    // The layer flag is read when off, on and off again, so a setter that can only switch it on
    // would fail.
    view->WantsLayer(true);
    view->CanDrawConcurrently(true);
    EXPECT_TRUE(view->WantsLayer());
    EXPECT_TRUE(view->CanDrawConcurrently());
    view->WantsLayer(false);
    EXPECT_FALSE(view->WantsLayer());
}

}  // namespace
