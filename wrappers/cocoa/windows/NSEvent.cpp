/*
 * Answers questions about a native event by messages to the wrapped object, or to the NSEvent
 * class for what belongs to no single event. Key text goes through keyText, which looks at the
 * event type first, and view locations start from LocationInWindow.
 */
#include "wrappers/cocoa/windows/NSEvent.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Hex.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/views/NSControl.h"
#include "wrappers/cocoa/windows/NSWindow.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSEvent>("NSEvent");
}  // namespace

objc::ClassRef NSEvent::ClassRef() {
    // The static is filled on the first call, so the class is looked up by name once.
    static const objc::ClassRef cls = NSClassFromString("NSEvent");
    return cls;
}

double NSEvent::DoubleClickInterval() { return objc::send<double>(ClassRef(), "doubleClickInterval"); }

NSPoint NSEvent::MouseLocation() { return objc::send<NSPoint>(ClassRef(), "mouseLocation"); }

NSPoint NSEvent::LocationInWindow() const { return objc::send<NSPoint>(Operator_Convert(), "locationInWindow"); }

NSPoint NSEvent::LocationLocalToNSView(const framework::Ref<NSControl>& control, bool flip) const {
    if (!control) throw framework::NilObjectException("The control is nil");
    // The control serves twice: its native view gives the coordinates, and its height the flip.
    // Passing nullptr means no flip.
    return LocationLocalToNSView(control->id(), flip ? control : nullptr);
}

NSPoint NSEvent::LocationLocalToNSView(objc::Id view, const framework::Ref<framework::gui::RectControl>& control) const {
    // With a nil source view AppKit converts from window coordinates, which is what
    // LocationInWindow gives.
    NSPoint point = objc::send<NSPoint>(view, "convertPoint:fromView:", LocationInWindow(), objc::Id{nullptr});
    // Turns a distance from one horizontal edge into the distance from the other: in a control 100
    // high, y 30 becomes 70.
    if (control) point.y = static_cast<float>(static_cast<double>(control->Height()) - static_cast<float>(point.y));
    return point;
}

framework::String NSEvent::keyText(const char* selector) const {
    EventType type = Type();
    // AppKit raises an exception when an event of another kind is asked for its characters, so the
    // type is tested before the message goes out.
    if (type != NSKeyDown && type != NSKeyUp) return "";
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), selector));
}

framework::String NSEvent::Characters() const { return keyText("characters"); }

framework::String NSEvent::CharactersIgnoringModifiers() const { return keyText("charactersIgnoringModifiers"); }

// The key "a" gives "61".
framework::String NSEvent::CharactersHex() const { return framework::EncodeHex(CharactersIgnoringModifiers().ToUTF8()); }

bool NSEvent::IsARepeat() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isARepeat")); }

// The native method returns 16 bits, so send must name that type; the widening comes after.
uint64_t NSEvent::KeyCode() const { return objc::send<unsigned short>(Operator_Convert(), "keyCode"); }

// The flags are a 32-bit word on the original platform: wider bits are the platform's own.
uint64_t NSEvent::ModifierFlags() const {
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "modifierFlags"));
}

NSEvent::EventType NSEvent::Type() const {
    return static_cast<EventType>(objc::send<objc::NSUInteger>(Operator_Convert(), "type"));
}

framework::Ref<NSWindow> NSEvent::Window() const {
    return framework::New<NSWindow>(objc::send<objc::Id>(Operator_Convert(), "window"), false);
}

int32_t NSEvent::WindowNumber() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "windowNumber"));
}

}  // namespace Cocoa
