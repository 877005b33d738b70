/*
 * Checks what NSView passes to the platform and hands back for tool tips, tracking areas, dragged
 * types, drags and menus. Most cases use a plain view without a window and read the result through
 * the wrapper. The drag case instead wraps an instance of a view class made at run time, whose
 * drag method only stores its arguments in a shared record. Two kinds of failure are kept apart: a
 * null reference raises NilObjectException in the wrapper, while a platform exception surfaces as
 * ObjCException.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/cocoa/windows/NSEvent.h"

namespace {

using Cocoa::NSView;

TEST(NSView, ToolTipAndTrackingTagsComeBackForTheRemovers) {
    auto view = framework::New<NSView>(0, 0, 100, 100);
    int32_t tip = view->AddToolTipRectOwnerUserData({{0, 0}, {10, 10}}, view->id(), nullptr);
    int32_t tracking = view->AddTrackingRect({{0, 0}, {10, 10}}, view->id(), nullptr, false);
    EXPECT_NE(tip, 0);
    EXPECT_NE(tracking, 0);
    view->RemoveToolTip(tip);
    view->RemoveTrackingRect(tracking);
    view->RemoveAllToolTips();
}

TEST(NSView, TheToolTipReadsBackAsACopyAndIsEmptyWithoutOne) {
    auto view = framework::New<NSView>(0, 0, 100, 100);
    // A view without a tool tip answers a wrapper with empty text, not a null reference, so it can
    // be read without a check.
    EXPECT_EQ(view->Tooltip()->StringValue(), "");
    view->Tooltip(framework::New<Cocoa::NSString>("Hi"));
    auto first = view->Tooltip(), second = view->Tooltip();
    EXPECT_EQ(first->StringValue(), "Hi");
    // Each read makes a new wrapper, so callers must compare the text and not the references.
    EXPECT_NE(first.get(), second.get());
    EXPECT_THROW(view->Tooltip(nullptr), framework::NilObjectException);
}

TEST(NSView, DraggedTypesListWhatWasRegistered) {
    auto view = framework::New<NSView>(0, 0, 100, 100);
    view->RegisterForDraggedTypes(framework::New<Cocoa::NSArray>(std::vector<framework::String>{"public.text"}));
    auto types = view->RegisteredDraggedTypes();
    ASSERT_EQ(types->Count(), 1);
    EXPECT_EQ(objc::toString(types->Value(0)), "public.text");
    view->UnregisterDraggedTypes();
    EXPECT_THROW(view->RegisterForDraggedTypes(nullptr), framework::NilObjectException);
    // This array reference is not null, only the native array inside it is nil, so the call gets
    // as far as the platform and fails there, with the other exception.
    EXPECT_THROW(view->RegisterForDraggedTypes(framework::New<Cocoa::NSArray>(nullptr, false)),
                 framework::ObjCException);
}

// A view built at run time that records the drag it is asked for, in place of the platform's loop
// that waits for a mouse-up.
struct Point {
    double x, y;
};
struct DragRecord {
    objc::Id image = nullptr, event = nullptr, pasteboard = nullptr, source = nullptr;
    Point at{}, offset{};
    objc::BOOL slideBack = 0;
};
// A method implementation is a plain function and cannot capture anything, so the arguments go
// into this global. The ids are not retained and are good only while the case holds the wrappers.
DragRecord recorded;

// The two unnamed parameters are the receiver and the selector, which the runtime passes to every
// method first.
void recordDrag(objc::Id, objc::Sel, objc::Id image, Point at, Point offset, objc::Id event, objc::Id pasteboard,
                objc::Id source, objc::BOOL slideBack) {
    recorded = {image, event, pasteboard, source, at, offset, slideBack};
}

objc::ClassRef recordingViewClass() {
    // Built on first use and then reused: the runtime refuses a second class of the same name.
    static const objc::ClassRef cls = [] {
        objc::ClassRef made = objc_allocateClassPair(objc::lookUpClass("NSView"), "CorvaneRecordingDragView", 0);
        class_addMethod(made, objc::selector("dragImage:at:offset:event:pasteboard:source:slideBack:"),
                        objc::function_cast<objc::Imp>(&recordDrag), "v80@0:8@16{_NSPoint=dd}24{_NSSize=dd}40@56@64@72C80");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

TEST(NSView, ADragHandsTheViewItsArguments) {
    objc::Id native = objc::send<objc::Id>(objc::send<objc::Id>(recordingViewClass(), "alloc"), "initWithFrame:",
                                           Cocoa::NSRect{{0, 0}, {50, 50}});
    // Objects that come from alloc and init are passed with true, handing their one reference to
    // the wrapper. The pasteboard below comes from a convenience method that gives no ownership,
    // hence false.
    auto view = framework::New<NSView>(native, true);
    auto image = framework::New<Cocoa::NSImage>(
        objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSImage"), "alloc"), "initWithSize:",
                             Cocoa::NSSize{4, 4}),
        true);
    auto event = framework::New<Cocoa::NSEvent>(
        objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSEvent"), "alloc"), "init"), true);
    auto pasteboard = framework::New<Cocoa::NSPasteboard>(
        objc::send<objc::Id>(objc::lookUpClass("NSPasteboard"), "pasteboardWithUniqueName"), false);
    // The coordinates 3, 4, 5 and 6 all differ, so swapping position with offset, or x with y,
    // would show in the two values checked below.
    view->DragImage(image, {3, 4}, {5, 6}, event, pasteboard, view->id(), true);
    EXPECT_EQ(recorded.image, image->id());
    EXPECT_EQ(recorded.event, event->id());
    EXPECT_EQ(recorded.pasteboard, pasteboard->id());
    EXPECT_EQ(recorded.source, view->id());
    EXPECT_EQ(recorded.at.x, 3.0);
    EXPECT_EQ(recorded.offset.y, 6.0);
    EXPECT_EQ(recorded.slideBack, 1);
    EXPECT_THROW(view->DragImage(image, {0, 0}, {0, 0}, event, nullptr, nullptr, false),
                 framework::NilObjectException);
    // A uniquely named pasteboard lives outside the process's own objects, and dropping the
    // wrapper would not remove it.
    objc::send(pasteboard->id(), "releaseGlobally");
}

TEST(NSView, MenusAnswerWrappersAroundNilWhenTheViewHasNone) {
    auto view = framework::New<NSView>(0, 0, 10, 10);
    auto menu = view->DefaultMenu();
    ASSERT_NE(menu, nullptr);
    // Equal to null in comparison although the reference is not null: the wrapper is there, the
    // native menu is nil.
    EXPECT_EQ(menu->Operator_Compare(nullptr), 0);
    EXPECT_THROW(view->MenuForEvent(nullptr), framework::NilObjectException);
}

}  // namespace
