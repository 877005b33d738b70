#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/mainwindow.h"
#include "platform/objc/AutoreleasePool.h"

// The framework's start-up: the application with its menu bar, the default window, the event loop,
// and the shared menu bar's release at exit.
int main() {
    objc::AutoreleasePool pool;
    {
        App app;
        app.Constructor();
        app.SetMenuBar(MainMenuBar::MainMenuBar::implicitinstance());
        {
            auto window = mainwindow::mainwindow::implicitinstance();
            window->Show();
            app.Run();
        }
        app.SetMenuBar(nullptr);
    }
    MainMenuBar::MainMenuBar::releaseimplicitinstance();
    return 0;
}
