#pragma once
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Runtime.h"

namespace framework::gui {

class Window;

// A control of a window: it has a name, belongs to one window and may own a native object.
class Control : public Object {
public:
    framework::String Name;

    gui::Window* Window() const { return window_; }
    // The native object behind the control (nil for one that has none).
    virtual objc::Id Handle() const { return nullptr; }

    // The window calls it once, before its own Open event: the control raises its Open event.
    virtual void Open() {}
    // The window calls it once as it closes (or goes while open), before its own Close event.
    virtual void Close() {}

    String ClassName() const override { return "Control"; }

private:
    friend class gui::Window;
    gui::Window* window_ = nullptr;
};

}  // namespace framework::gui
