/*
 * Runs a native NSWindow and the life of the controls on it. Each Window enters itself in two
 * static tables: a list in order of creation, which serves Find and the open-window queries, and a
 * map that leads from the native delegate back to the Window. Show and Close move open_ and
 * closed_, run the controls' events before the window's own and tell Application. A native close
 * arrives through the delegate and takes the same Close path.
 */
#include "platform/framework/gui/Window.h"

#include <algorithm>
#include <unordered_map>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/MenuBar.h"
#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/PagePanel.h"
#include "platform/framework/gui/Toolbar.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {

// The first three are style mask bits. kBuffered is a backing store type and never part of the
// mask, though it has the same value as kClosable.
constexpr objc::NSUInteger kTitled = 1, kClosable = 2, kResizable = 8, kBuffered = 2;

// Holds plain pointers that keep no window alive; the constructor adds and the destructor removes
// them.
std::vector<Window*>& existing() {
    static std::vector<Window*> windows;
    return windows;
}

std::unordered_map<objc::Id, Window*>& delegates() {
    static std::unordered_map<objc::Id, Window*> map;
    return map;
}

// The close button, or any other native close, runs the window's Close event.
void windowWillClose(objc::Id self, objc::Sel, objc::Id) noexcept {
    Guarded("a window's close", [&] {
        auto found = delegates().find(self);
        if (found != delegates().end()) found->second->Close();
    });
}

objc::ClassRef delegateClass() {
    static objc::ClassRef registered = [] {
        if (objc::ClassRef existing = objc::lookUpClass("CorvaneWindowDelegate")) return existing;
        objc::ClassBuilder builder(native::cls("NSObject"), "CorvaneWindowDelegate");
        builder.AddMethod(objc::selector("windowWillClose:"), objc::function_cast<objc::Imp>(&windowWillClose),
                          "v24@0:8@16");
        return builder.Register();
    }();
    return registered;
}

}  // namespace

Window::Window() {
    Application::Shared();
    objc::Id allocated = objc::send<objc::Id>(native::cls("NSWindow"), "alloc");
    window_ = objc::Owned(objc::send<objc::Id>(allocated, "initWithContentRect:styleMask:backing:defer:",
                                               Rect{{0, 0}, {100, 100}}, kTitled | kClosable, kBuffered,
                                               objc::BOOL{0}));
    // window_ owns the native window. Without this, AppKit's close would release it as well, and
    // the handle would dangle.
    objc::send(window_.get(), "setReleasedWhenClosed:", objc::BOOL{0});
    native::flippedViewClass();
    content_ = native::makeView("CorvaneFlippedView", Rect{{0, 0}, {100, 100}});
    objc::send(window_.get(), "setContentView:", content_.get());
    delegate_ = objc::Owned(objc::send<objc::Id>(objc::send<objc::Id>(delegateClass(), "alloc"), "init"));
    // The map entry comes before setDelegate:, so that a notification can find its window from the
    // start.
    delegates()[delegate_.get()] = this;
    objc::send(window_.get(), "setDelegate:", delegate_.get());
    existing().push_back(this);
}

Ref<Window> Window::Find(const String& className) {
    // A window that no shared reference holds cannot be locked; the search then goes on to the
    // next one of that class.
    for (Window* window : existing())
        if (window->ClassName() == className)
            if (auto shared = std::static_pointer_cast<Window>(window->weak_from_this().lock())) return shared;
    return nullptr;
}

Window::~Window() {
    // Leaving the tables and dropping the delegate come first, so that neither a lookup nor a
    // native close can reach a window that is half destroyed.
    std::erase(existing(), this);
    delegates().erase(delegate_.get());
    objc::send(window_.get(), "setDelegate:", objc::Id{nullptr});
    if (open_) {
        // Makes any Close called from a control's handler return at once. The window's own
        // Event_Close is not run here, since the derived part that overrides it is already gone.
        closed_ = true;
        // A destructor cannot pass a handler's exception on: it goes to the unhandled-exception handling.
        for (const auto& control : std::vector<Ref<Control>>(controls_))
            Guarded("a control's close", [&] { control->Close(); });
        objc::send(window_.get(), "orderOut:", objc::Id{nullptr});
        Application::WindowClosed(this);
    }
    controls_.clear();
    objc::send(window_.get(), "setToolbar:", objc::Id{nullptr});
}

String Window::Title() const { return objc::toString(objc::send<objc::Id>(window_.get(), "title")); }

void Window::SetTitle(const String& title) {
    objc::send(window_.get(), "setTitle:", native::autoreleasedString(title));
}

// Sets the size that attachToolbar restores. Both values start at 0, so call this before adding a
// toolbar.
void Window::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    objc::send(window_.get(), "setContentSize:", Size{double(width), double(height)});
}

void Window::SetMinimumSize(int width, int height) {
    objc::send(window_.get(), "setContentMinSize:", Size{double(width), double(height)});
}

void Window::SetMaximumSize(int width, int height) {
    objc::send(window_.get(), "setContentMaxSize:", Size{double(width), double(height)});
}

void Window::SetResizeable(bool resizeable) {
    resizeable_ = resizeable;
    applyStyle();
}

void Window::SetCloseButton(bool closeButton) {
    closeButton_ = closeButton;
    applyStyle();
}

// The platform restyles a window where it can; elsewhere the window keeps the style it was made with.
void Window::applyStyle() {
    // Built afresh from both flags, so the setters can be called in any order: the defaults give 1
    // | 2 = 3, and a resizable window with a close button gives 1 | 2 | 8 = 11.
    objc::NSUInteger mask = kTitled | (closeButton_ ? kClosable : 0) | (resizeable_ ? kResizable : 0);
    if (objc::send<objc::BOOL>(window_.get(), "respondsToSelector:", objc::selector("setStyleMask:")))
        objc::send(window_.get(), "setStyleMask:", mask);
}

std::size_t Window::getWindowCount() {
    return std::count_if(existing().begin(), existing().end(), [](Window* window) { return window->IsOpen(); });
}

Ref<Window> Window::getWindow(std::size_t index) {
    // The index counts down only at open windows. With A closed, B and C open and index 1, A is
    // passed over, B lowers the index to 0 and C is returned.
    for (Window* window : existing())
        if (window->IsOpen() && index-- == 0) return std::static_pointer_cast<Window>(window->weak_from_this().lock());
    return nullptr;
}

void Window::SetMenuBar(Ref<gui::MenuBar> bar) {
    menuBar_ = std::move(bar);
    // GNUstep's in-window menu style shows the application's menu in every window.
    if (menuBar_) objc::send(window_.get(), "setMenu:", menuBar_->MenuHandle());
}

// The window holds every control in controls_, including those placed on a page. A control with a
// rectangle goes into the page's view or the content view, and its parent links are set before its
// frame and enabled state are applied. A toolbar is attached to the window instead, and any other
// control is just kept in the list.
void Window::AddControl(const Ref<Control>& control, PagePanel* parent, int panel) {
    control->window_ = this;
    controls_.push_back(control);
    if (auto* rect = dynamic_cast<RectControl*>(control.get())) {
        rect->parent_ = parent;
        rect->panelIndex_ = parent ? panel : -1;
        objc::send(parent ? parent->PanelView(panel) : content_.get(), "addSubview:", rect->OuterView());
        if (parent) parent->Adopt(rect);
        rect->applyFrame();
        rect->ApplyEnabled();
    } else if (auto* toolbar = dynamic_cast<Toolbar*>(control.get())) {
        attachToolbar(*toolbar);
    }
}

void Window::attachToolbar(Toolbar& toolbar) {
    objc::send(window_.get(), "setToolbar:", toolbar.Handle());
    // The toolbar grows the frame; the content keeps its size.
    objc::send(window_.get(), "setContentSize:", Size{double(width_), double(height_)});
}

Ref<Control> Window::ControlAt(std::size_t index) const {
    if (index >= controls_.size()) throw OutOfBoundsException("No control at that index");
    return controls_[index];
}

Ref<Control> Window::ControlByName(const String& name) const {
    // When several controls share a name, the one added first is found.
    for (const auto& control : controls_)
        if (control->Name == name) return control;
    return nullptr;
}

void Window::Show() {
    if (open_) return;
    // Set before the handlers run, so a nested Show returns at once; clearing closed_ lets a
    // reopened window close again.
    open_ = true;
    closed_ = false;
    Application::WindowOpened(this);
    // Walks a copy, because a handler may add controls and so move the vector's storage. Controls
    // added that way get no Open from this loop.
    for (const auto& control : std::vector<Ref<Control>>(controls_)) control->Open();
    Event_Open();
    if (Placement == 2) objc::send(window_.get(), "center");
    objc::send(window_.get(), "makeKeyAndOrderFront:", objc::Id{nullptr});
}

void Window::Close() {
    // closed_ stops a second Close while the first is still running its handlers; open_ stays true
    // until they are done, so IsOpen still answers true to them.
    if (!open_ || closed_) return;
    closed_ = true;
    // Its destructor does the last steps even when a handler throws: the remaining handlers are
    // skipped, but the window still leaves the screen and Application is told. orderOut: sends no
    // windowWillClose:, so this does not come back to Close.
    struct Finish {
        Window* window;
        ~Finish() {
            window->open_ = false;
            objc::send(window->window_.get(), "orderOut:", objc::Id{nullptr});
            Application::WindowClosed(window);
        }
    } finish{this};
    for (const auto& control : std::vector<Ref<Control>>(controls_)) control->Close();
    Event_Close();
}

}  // namespace framework::gui
