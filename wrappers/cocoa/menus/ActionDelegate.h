#pragma once
#include <functional>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace Cocoa {
class NSMenuItem;
}

namespace CocoaToolbar {

// A toolbar's action handler: the item identifier and the menu item (nil for a toolbar button).
using ActionDelegate = std::function<void(const framework::String& identifier, const framework::Ref<Cocoa::NSMenuItem>& item)>;

}  // namespace CocoaToolbar
