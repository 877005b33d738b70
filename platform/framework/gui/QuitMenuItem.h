#pragma once
#include "platform/framework/gui/MenuItem.h"

namespace framework::gui {

// The Quit item: choosing it quits the application, closing its windows first.
class QuitMenuItem : public MenuItem {
public:
    void Choose() override;
    String ClassName() const override { return "QuitMenuItem"; }
};

}  // namespace framework::gui
