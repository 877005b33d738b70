/*
 * Starts the bar off as a menu item with a fixed title.
 */
#include "platform/framework/gui/MenuBar.h"

namespace framework::gui {

MenuBar::MenuBar() { SetText("Corvane"); }

}  // namespace framework::gui
