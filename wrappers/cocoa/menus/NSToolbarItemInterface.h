#pragma once
#include "wrappers/cocoa/menus/ActionDelegate.h"

namespace CocoaToolbar {

// An item class that carries an action handler of its own; a toolbar gives one to such an item that has none.
class NSToolbarItemInterface {
public:
    virtual ~NSToolbarItemInterface() = default;
    virtual ActionDelegate ActionHandler() const = 0;  // empty when none was given
    virtual void ActionHandler(ActionDelegate handler) = 0;
};

}  // namespace CocoaToolbar
