#pragma once
#include "platform/framework/gui/MenuBar.h"

namespace MainMenuBar {

// The one menu bar, shared by the application and its window: File with Quit, and the standard Edit menu.
class MainMenuBar : public framework::gui::MenuBar {
public:
    void Constructor();
    void Untitled0();   // the File menu
    void Untitled1();   // the Edit menu

    // The one instance, made and built on the first call.
    static framework::Ref<MainMenuBar> implicitinstance();
    static void releaseimplicitinstance();

    framework::String ClassName() const override { return "MainMenuBar.MainMenuBar"; }
};

}  // namespace MainMenuBar
