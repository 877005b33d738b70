#pragma once
#include <vector>

#include "platform/framework/gui/Geometry.h"
#include "platform/framework/gui/Graphics.h"
#include "platform/framework/gui/RectControl.h"

namespace framework::gui {

// A control that draws itself: a native view of its own class whose drawing, mouse, keys and focus
// reach the virtual handlers below, which a subclass takes over. Its coordinates start at its
// top-left corner.
class Canvas : public RectControl {
public:
    Canvas();
    ~Canvas() override;

    // Whether the canvas takes the keyboard focus when it is given.
    bool AcceptFocus = false;

    void Open() override { Event_Open(); }
    void Close() override { Event_Close(); }

    String ClassName() const override { return "Canvas"; }

protected:
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    // The areas that need drawing, in the canvas's coordinates.
    virtual void Event_Paint(const Ref<Graphics>&, const std::vector<Rect>&) {}
    // True to follow the button with MouseDrag and MouseUp.
    virtual bool Event_MouseDown(int, int) { return false; }
    virtual void Event_MouseDrag(int, int) {}
    virtual void Event_MouseUp(int, int) {}
    // True when the canvas handled the key; otherwise it goes on to the next responder.
    virtual bool Event_KeyDown(const String&) { return false; }
    virtual void Event_KeyUp(const String&) {}
    virtual void Event_GotFocus() {}
    virtual void Event_LostFocus() {}

private:
    friend struct CanvasView;
    bool tracking_ = false;
};

}  // namespace framework::gui
