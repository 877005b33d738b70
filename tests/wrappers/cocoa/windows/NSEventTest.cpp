/*
 * Checks what an event wrapper reports for native key and mouse events, and that an event posted
 * to the application comes back from its queue. Two helpers build the events through the
 * platform's class methods and wrap them. The tests then cover text and key codes, what is
 * answered when an event has none, the conversion of a location into a control's downward
 * coordinates, and a fetch that does not wait.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/ObjCException.h"
#include "platform/framework/gui/Label.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/windows/NSApplication.h"
#include "wrappers/cocoa/windows/NSEvent.h"
#include "wrappers/cocoa/windows/NSWindow.h"

namespace {

using Cocoa::NSEvent;
using Cocoa::NSPoint;

// Passed by value as the event's location, so it must keep the layout of two doubles that the
// platform's point has.
struct Point {
    double x, y;
};

// Builds a key event from its text with and without modifiers. The zeros in the call are spelled
// with their types because a bare 0 would go as an int, which need not match the method's
// parameter. The two strings are owned here and released on return, while the event comes
// autoreleased and is wrapped with false.
framework::Ref<NSEvent> keyEvent(objc::NSUInteger type, const char* characters, const char* plain,
                                 unsigned short keyCode, objc::NSUInteger flags) {
    objc::Owned text = objc::toNSString(characters), plainText = objc::toNSString(plain);
    objc::Id event = objc::send<objc::Id>(
        NSEvent::ClassRef(),
        "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
        "charactersIgnoringModifiers:isARepeat:keyCode:",
        type, Point{}, flags, 0.0, objc::NSInteger{0}, objc::Id{nullptr}, text.get(), plainText.get(), objc::BOOL{0},
        keyCode);
    return framework::New<NSEvent>(event, false);
}

// Builds a mouse event at the given location, with one click, full pressure and no window.
framework::Ref<NSEvent> mouseEvent(Point location) {
    objc::Id event = objc::send<objc::Id>(
        NSEvent::ClassRef(),
        "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:clickCount:pressure:",
        objc::NSUInteger{1}, location, objc::NSUInteger{0}, 0.0, objc::NSInteger{0}, objc::Id{nullptr},
        objc::NSInteger{0}, objc::NSInteger{1}, 1.0f);
    return framework::New<NSEvent>(event, false);
}

TEST(NSEvent, AKeyEventGivesItsTextCodeAndModifiers) {
    for (objc::NSUInteger type : {10u, 11u}) {
        auto event = keyEvent(type, "A", "a", 38, 0x20000);
        EXPECT_EQ(event->Characters(), "A");
        EXPECT_EQ(event->CharactersIgnoringModifiers(), "a");
        // The hex text follows the characters without modifiers: "a" is 61, where "A" would have
        // been 41.
        EXPECT_EQ(event->CharactersHex(), "61");
        EXPECT_EQ(event->KeyCode(), 38u);
        EXPECT_EQ(event->ModifierFlags(), 0x20000u);
        EXPECT_EQ(event->Type(), static_cast<NSEvent::EventType>(type));
        EXPECT_FALSE(event->IsARepeat());
    }
}

TEST(NSEvent, AMouseEventHasNoTextAndNoKeyCode) {
    auto event = mouseEvent({10, 30});
    EXPECT_EQ(event->Characters(), "");
    EXPECT_EQ(event->CharactersIgnoringModifiers(), "");
    EXPECT_EQ(event->CharactersHex(), "");
    // The text getters answer an empty string for a mouse event, but its key code is refused by
    // the platform, and the refusal comes through as an exception.
    EXPECT_THROW(event->KeyCode(), framework::ObjCException);
    auto window = event->Window();
    ASSERT_NE(window, nullptr) << "a wrapper of nothing, not nil";
    EXPECT_EQ(window->id(), nullptr);
}

TEST(NSEvent, TheLocationFlipsWithinTheControlsHeight) {
    auto event = mouseEvent({10, 30});
    auto label = framework::New<framework::gui::Label>();
    label->SetBounds(0, 0, 50, 100);
    objc::Id view = objc::send<objc::Id>(objc::lookUpClass("NSView"), "alloc");
    // An init method may return another object than alloc did, so the result replaces the pointer
    // before it is owned.
    view = objc::send<objc::Id>(view, "initWithFrame:", Cocoa::NSRect{{0, 0}, {50, 100}});
    objc::Owned owned(view);
    // With a control the height is measured from the top: 100 - 30 gives 70, and x stays 10.
    // Without one, as below, y stays 30.
    NSPoint flipped = event->LocationLocalToNSView(view, label);
    EXPECT_EQ(flipped.x, 10);
    EXPECT_EQ(flipped.y, 70);
    NSPoint plain = event->LocationLocalToNSView(view, nullptr);
    EXPECT_EQ(plain.y, 30);
}

TEST(NSEvent, APostedEventComesBackFromTheQueueAndTheIntervalIsTheBackEnds) {
    auto app = Cocoa::NSApplication::App();
    auto posted = mouseEvent({1, 2});
    // True puts the event at the front of the queue, so the fetch below meets it before anything
    // else that may be waiting.
    app->PostEvent(posted, true);
    auto mode = framework::New<Cocoa::NSString>(framework::String("NSDefaultRunLoopMode"));
    // A limit in the distant past makes the fetch take what is queued and not wait for more.
    auto until = framework::New<Cocoa::NSDate>(objc::send<objc::Id>(objc::lookUpClass("NSDate"), "distantPast"), false);
    // As a mask, -1 has all bits set and so lets every type of event through; true takes the event
    // off the queue.
    auto next = app->NextEvent(-1, until, mode, true);
    EXPECT_EQ(next->Operator_Compare(posted.get()), 0);
    EXPECT_THROW(app->NextEvent(-1, nullptr, mode, true), framework::NilObjectException);
    // The length of the interval depends on the platform, so only its sign is checked.
    EXPECT_GT(NSEvent::DoubleClickInterval(), 0.0);
    EXPECT_EQ(NSEvent::ClassRef(), NSEvent::ClassRef());
}

}  // namespace
