#pragma once
#include <cstdint>

#include "platform/framework/gui/RectControl.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSControl;
class NSWindow;

// A native event: its kind, key data, modifiers, window and location.
class NSEvent : public NSObject {
public:
    // The native event type number; the class itself looks at key down and key up.
    enum EventType : int32_t { NSKeyDown = 10, NSKeyUp = 11 };

    using NSObject::NSObject;

    static objc::ClassRef ClassRef();
    static double DoubleClickInterval();  // seconds
    static NSPoint MouseLocation();       // screen coordinates

    virtual NSPoint LocationInWindow() const;
    // The location in the hosted control's coordinates, flipped within its height when asked; a nil
    // control raises NilObjectException.
    virtual NSPoint LocationLocalToNSView(const framework::Ref<NSControl>& control, bool flip) const;
    // The location in the native view's coordinates; with a control, flipped within its height.
    virtual NSPoint LocationLocalToNSView(objc::Id view, const framework::Ref<framework::gui::RectControl>& control) const;

    // The text of a key event; "" for any other kind, which is not asked.
    framework::String Characters() const;
    framework::String CharactersIgnoringModifiers() const;
    framework::String CharactersHex() const;  // the bytes of CharactersIgnoringModifiers in hexadecimal
    bool IsARepeat() const;
    uint64_t KeyCode() const;  // a key event's only: other kinds raise ObjCException
    uint64_t ModifierFlags() const;
    EventType Type() const;
    framework::Ref<NSWindow> Window() const;  // always a wrapper, of nothing without a window
    int32_t WindowNumber() const;

    framework::String ClassName() const override { return "Cocoa.NSEvent"; }

private:
    framework::String keyText(const char* selector) const;
};

}  // namespace Cocoa
