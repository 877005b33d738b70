#include "platform/framework/gui/Application.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/RuntimeException.h"
#include "platform/framework/gui/MenuBar.h"
#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {

Application* current = nullptr;
std::vector<Window*> openWindows;
std::filesystem::path executableOverride;

// Without a window manager (a bare X server, as under Xvfb) GNUstep must draw the title bar itself.
bool windowManagerRuns() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool found = false;
    if (check != None) {
        Atom type;
        int format;
        unsigned long count, remaining;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                               &format, &count, &remaining, &data) == Success) {
            found = count > 0;
            if (data) XFree(data);
        }
    }
    XCloseDisplay(display);
    return found;
}

// These must be in place before the shared application exists: GNUstep reads them once.
// Both Ctrl keys are the command key. GNUstep tests a key for Control before Command, and Ctrl is its
// Control key by default, so the Control key moves to the Super keys; else no menu key equivalent fires.
void registerDefaults() {
    std::vector<std::pair<const char*, const char*>> entries{
        {"NSMenuInterfaceStyle", "NSWindows95InterfaceStyle"},
        {"GSFirstCommandKey", "Control_L"}, {"GSSecondCommandKey", "Control_R"},
        {"GSFirstControlKey", "Super_L"},   {"GSSecondControlKey", "Super_R"},
        {"GSSuppressAppIcon", "YES"}};
    if (!windowManagerRuns()) entries.emplace_back("GSBackHandlesWindowDecorations", "NO");
    std::vector<objc::Id> keys, values;
    for (const auto& [key, value] : entries) {
        keys.push_back(native::autoreleasedString(key));
        values.push_back(native::autoreleasedString(value));
    }
    objc::Id defaults = objc::send<objc::Id>(native::cls("NSDictionary"), "dictionaryWithObjects:forKeys:count:",
                                             values.data(), keys.data(), static_cast<objc::NSUInteger>(keys.size()));
    objc::send(objc::send<objc::Id>(native::cls("NSUserDefaults"), "standardUserDefaults"), "registerDefaults:",
               defaults);
    objc::Id info = objc::send<objc::Id>(native::cls("NSProcessInfo"), "processInfo");
    objc::send(info, "setProcessName:", native::autoreleasedString("Corvane"));
}

// The event loop looks at its stop flag only after an event: post one that does nothing.
void wakeEventLoop(objc::Id app) {
    constexpr objc::NSUInteger kApplicationDefined = 15;
    objc::Id event = objc::send<objc::Id>(
        native::cls("NSEvent"), "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:",
        kApplicationDefined, Point{}, objc::NSUInteger{0}, 0.0, objc::NSInteger{0}, objc::Id{nullptr}, short{0},
        objc::NSInteger{0}, objc::NSInteger{0});
    objc::send(app, "postEvent:atStart:", event, objc::BOOL{1});
}

}  // namespace

objc::Id Application::Shared() {
    static objc::Id shared = [] {
        registerDefaults();
        return objc::send<objc::Id>(native::cls("NSApplication"), "sharedApplication");
    }();
    return shared;
}

Application::Application() {
    Shared();
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::Current() { return current; }

void Application::SetMenuBar(Ref<gui::MenuBar> bar) {
    menuBar_ = std::move(bar);
    objc::send(Shared(), "setMainMenu:", menuBar_ ? menuBar_->MenuHandle() : objc::Id{nullptr});
}

void Application::Run() {
    running_ = true;
    objc::send(Shared(), "run");
    running_ = false;
}

void Application::Quit() {
    for (Window* window : std::vector<Window*>(openWindows)) window->Close();
    if (running_) {
        objc::send(Shared(), "stop:", objc::Id{nullptr});
        wakeEventLoop(Shared());
    }
}

std::filesystem::path Application::ExecutableFile() {
    if (!executableOverride.empty()) return executableOverride;
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

void Application::SetExecutableFileForTesting(std::filesystem::path path) { executableOverride = std::move(path); }

void Application::HandleUnhandled(const char* where, const std::exception* caught) {
    if (current && current->UnhandledException && current->UnhandledException(caught)) return;
    const auto* framework = dynamic_cast<const RuntimeException*>(caught);
    std::fprintf(stderr, "Corvane: unhandled %s in %s: %s\n",
                 framework ? framework->ClassName().ToUTF8().c_str() : "exception", where,
                 caught ? caught->what() : "(not a C++ exception)");
}

void Application::WindowOpened(Window* window) {
    if (std::find(openWindows.begin(), openWindows.end(), window) == openWindows.end())
        openWindows.push_back(window);
}

// The program is its one window: when the last window closes, the event loop ends.
void Application::WindowClosed(Window* window) {
    std::erase(openWindows, window);
    if (openWindows.empty() && current) current->Quit();
}

}  // namespace framework::gui
