#pragma once
#include "platform/framework/gui/MenuItem.h"

namespace framework::gui {

// The menu bar: its children are the menus; it becomes the application's main menu, which GNUstep's
// in-window style shows at the top of each window.
class MenuBar : public MenuItem {
public:
    MenuBar();
    String ClassName() const override { return "MenuBar"; }
};

}  // namespace framework::gui
