#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/framework/gui/Geometry.h"
#include "platform/objc/Owned.h"

namespace framework::gui {

class ActionTarget;
class Control;
class MenuBar;
class PagePanel;
class Toolbar;

// A document window: a native NSWindow with a title bar and a close button only, not resizable, whose
// content view places controls from its top-left corner. It owns its controls, in the order they were
// added.
class Window : public Object {
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A window of that class that exists (open or not), nil when none.
    static Ref<Window> Find(const String& className);

    objc::Id Handle() const { return window_.get(); }
    objc::Id ContentView() const { return content_.get(); }

    String Title() const;
    void SetTitle(const String& title);
    // The content size (the toolbar and the in-window menu bar add to the frame, not to it).
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int width, int height);
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);
    bool Resizeable() const { return resizeable_; }
    void SetResizeable(bool resizeable);
    bool CloseButton() const { return closeButton_; }
    void SetCloseButton(bool closeButton);
    // 2: centred on the main screen; the other placements leave the window where it is.
    int Placement = 0;

    Ref<gui::MenuBar> MenuBar() const { return menuBar_; }
    void SetMenuBar(Ref<gui::MenuBar> bar);

    // Adds a control under its name, on the window itself or on a page of a page panel.
    void AddControl(const Ref<Control>& control, PagePanel* parent = nullptr, int panel = -1);
    std::size_t ControlCount() const { return controls_.size(); }
    Ref<Control> ControlAt(std::size_t index) const;         // raises OutOfBoundsException
    Ref<Control> ControlByName(const String& name) const;    // nil when no control has the name

    // Opens the window: every control's Open event, then the window's, then it shows.
    void Show();
    // Closes the window once: each control's Close event, then its own, then it leaves the screen.
    void Close();
    bool IsOpen() const { return open_; }

    String ClassName() const override { return "Window"; }

    // The open windows, in the order they were made: a count and an index from 0 to the count less one.
    static std::size_t getWindowCount();
    static Ref<Window> getWindow(std::size_t index);  // nil past the end

protected:
    virtual void Event_Open() {}
    virtual void Event_Close() {}

private:
    void attachToolbar(Toolbar& toolbar);
    void applyStyle();

    objc::Owned window_;
    objc::Owned content_;
    objc::Owned delegate_;
    int width_ = 0, height_ = 0;
    Ref<gui::MenuBar> menuBar_;
    std::vector<Ref<Control>> controls_;
    bool open_ = false, closed_ = false;
    bool closeButton_ = true, resizeable_ = false;
};

}  // namespace framework::gui
