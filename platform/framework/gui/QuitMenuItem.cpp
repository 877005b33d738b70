/*
 * Runs the ordinary menu item's choice first, then quits the current application if there is one.
 */
#include "platform/framework/gui/QuitMenuItem.h"

#include "platform/framework/gui/Application.h"

namespace framework::gui {

void QuitMenuItem::Choose() {
    MenuItem::Choose();
    if (Application* application = Application::Current()) application->Quit();
}

}  // namespace framework::gui
