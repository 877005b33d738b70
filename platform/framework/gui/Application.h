#pragma once
#include <exception>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Runtime.h"

namespace framework::gui {

class MenuBar;
class Window;

// The application: GNUstep's shared NSApplication, set up the way Corvane looks on Linux (the menu bar
// inside the window, Ctrl as the command key), its event loop, quitting and the handling of exceptions
// that escape an event handler.
class Application : public Object {
public:
    Application();
    ~Application() override;

    // The one application while it exists, else nil.
    static Application* Current();
    // The shared NSApplication, set up first when nothing has asked for it yet.
    static objc::Id Shared();

    Ref<gui::MenuBar> MenuBar() const { return menuBar_; }
    void SetMenuBar(Ref<gui::MenuBar> bar);

    // Runs the event loop until Quit.
    void Run();
    // Closes every open window (each raises its Close event), then leaves the event loop.
    void Quit();

    // The executable's path; tests move it to point at a bundle of their own.
    static std::filesystem::path ExecutableFile();
    static void SetExecutableFileForTesting(std::filesystem::path path);

    // An exception that escaped an event handler. The handler answers true when it dealt with it;
    // otherwise it is written to standard error. Either way the program keeps running.
    std::function<bool(const std::exception* caught)> UnhandledException;
    static void HandleUnhandled(const char* where, const std::exception* caught);

    String ClassName() const override { return "Application"; }

    // Windows register themselves so that Quit can close them.
    static void WindowOpened(Window* window);
    static void WindowClosed(Window* window);

private:
    Ref<gui::MenuBar> menuBar_;
    bool running_ = false;
};

}  // namespace framework::gui
