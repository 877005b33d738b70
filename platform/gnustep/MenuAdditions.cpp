/*
 * Adds menu and menu item methods to AppKit's classes and wraps the ones that show, close and
 * highlight a menu so that its delegate hears of them. What the native objects have no place for
 * is kept per object in KeptState under string keys, while font, size and highlight are asked of
 * the menu's view. The wrappers share two keys: "open" pairs each opening report with one closing
 * report, and "closedOn" carries the item highlighted at closing to the pop-up method, which
 * answers from it. AddMenuMethods installs everything and fills in the originals that the wrappers
 * call.
 */
#include "platform/gnustep/Additions.h"
#include "platform/gnustep/KeptState.h"
#include "platform/gnustep/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

struct Size {
    double width, height;
};
struct Point {
    double x, y;
};

objc::Imp imp(auto function) { return objc::function_cast<objc::Imp>(function); }

objc::Id representationOf(objc::Id menu) { return objc::send<objc::Id>(menu, "menuRepresentation"); }

// A negative index stands for no item, as when nothing is highlighted or a submenu is not found,
// so callers can pass a lookup's result straight in.
objc::Id itemAt(objc::Id menu, objc::NSInteger index) {
    return index >= 0 ? objc::send<objc::Id>(menu, "itemAtIndex:", index) : nullptr;
}

// ---- NSMenu ----

void removeAllItems(objc::Id self, objc::Sel) noexcept {
    guarded<bool>("removeAllItems", false, [&] {
        // Removes from the end, so no removal shifts an item still to go: with three items the
        // indexes are 2, 1, 0. An empty menu skips the loop.
        for (objc::NSInteger count = objc::send<objc::NSInteger>(self, "numberOfItems"); count > 0; --count)
            objc::send(self, "removeItemAtIndex:", count - 1);
        return true;
    });
}

objc::Id highlightedItem(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("highlightedItem", nullptr, [&] {
        return itemAt(self, objc::send<objc::NSInteger>(representationOf(self), "highlightedItemIndex"));
    });
}

// The menu view's size once it has laid its items out.
Size menuSize(objc::Id self, objc::Sel) noexcept {
    return guarded<Size>("size", Size{0, 0}, [&] {
        objc::Id view = representationOf(self);
        objc::send(view, "sizeToFit");
        // Laid out as the view's frame is returned, four doubles with the origin first, so that
        // the size is read from the last two.
        struct Rect {
            Point origin;
            Size size;
        };
        return objc::send<Rect>(view, "frame").size;
    });
}

objc::Id font(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("font", nullptr, [&] { return objc::send<objc::Id>(representationOf(self), "font"); });
}

void setFont(objc::Id self, objc::Sel, objc::Id value) noexcept {
    guarded<bool>("setFont:", false, [&] {
        objc::send(representationOf(self), "setFont:", value);
        return true;
    });
}

double minimumWidth(objc::Id self, objc::Sel) noexcept {
    return guarded<double>("minimumWidth", 0, [&] { return KeptState::Real(self, "minimumWidth", 0); });
}

void setMinimumWidth(objc::Id self, objc::Sel, double width) noexcept {
    guarded<bool>("setMinimumWidth:", false, [&] {
        KeptState::SetReal(self, "minimumWidth", width);
        return true;
    });
}

// Stored flags that default to YES, as a new menu's do.
objc::BOOL storedFlag(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::BOOL>("flag", 1, [&] {
        // The selector's own name is the key, which lets one function serve every flag getter. It
        // finds a stored value only if the setter wrote under exactly that name.
        return static_cast<objc::BOOL>(KeptState::Integer(self, objc::selectorName(selector), 1) != 0);
    });
}

// One setter is instantiated per flag. The name has to be a template argument because the runtime
// passes only the object, the selector and the value, and the selector here reads
// "setShowsStateColumn:", not the key.
template <const char* Name>
void setStoredFlag(objc::Id self, objc::Sel, objc::BOOL value) noexcept {
    guarded<bool>(Name, false, [&] {
        KeptState::SetInteger(self, Name, value ? 1 : 0);
        return true;
    });
}

// Each of these names is at once the getter's selector, the state key and the setter's template
// argument. They are arrays with static storage because a string literal cannot be a template
// argument.
constexpr char kShowsStateColumn[] = "showsStateColumn";
constexpr char kAllowsContextMenuPlugIns[] = "allowsContextMenuPlugIns";

// ---- NSMenuItem ----

objc::BOOL isHidden(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::BOOL>("isHidden", 0, [&] { return static_cast<objc::BOOL>(KeptState::Integer(self, "hidden", 0)); });
}

void setHidden(objc::Id self, objc::Sel, objc::BOOL hidden) noexcept {
    guarded<bool>("setHidden:", false, [&] {
        KeptState::SetInteger(self, "hidden", hidden ? 1 : 0);
        return true;
    });
}

// The item whose submenu holds this item; nil at the top.
objc::Id parentItem(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("parentItem", nullptr, [&]() -> objc::Id {
        objc::Id menu = objc::send<objc::Id>(self, "menu");
        objc::Id supermenu = objc::send<objc::Id>(menu, "supermenu");
        if (!supermenu) return nullptr;
        // The search goes by the submenu itself; if the supermenu has no item for it, the negative
        // index becomes nil in itemAt.
        return itemAt(supermenu, objc::send<objc::NSInteger>(supermenu, "indexOfItemWithSubmenu:", menu));
    });
}

objc::BOOL isHiddenOrHasHiddenAncestor(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::BOOL>("isHiddenOrHasHiddenAncestor", 0, [&]() -> objc::BOOL {
        // Starts with the item itself and climbs one submenu level at a time until parentItem
        // answers nil. An item whose own flag is 0 still answers YES when the item that opens its
        // submenu is hidden. The null selectors are fine because neither function reads its
        // selector.
        for (objc::Id item = self; item; item = parentItem(item, nullptr))
            if (isHidden(item, nullptr)) return 1;
        return 0;
    });
}

objc::BOOL isHighlighted(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::BOOL>("isHighlighted", 0, [&]() -> objc::BOOL {
        objc::Id menu = objc::send<objc::Id>(self, "menu");
        return menu && highlightedItem(menu, nullptr) == self;
    });
}

// Kept, not drawn: GNUstep's menus draw no custom views.
objc::Id view(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("view", nullptr, [&] { return KeptState::Object(self, "view"); });
}

void setView(objc::Id self, objc::Sel, objc::Id value) noexcept {
    guarded<bool>("setView:", false, [&] {
        KeptState::SetObject(self, "view", value);
        return true;
    });
}


// ---- The delegate's reports ----

// GNUstep sends a menu's delegate only menuNeedsUpdate:; the others are sent from here, each only to a
// delegate that answers it, so menus without such a delegate behave as before.
objc::Id delegateAnswering(objc::Id menu, const char* selector) {
    objc::Id delegate = objc::send<objc::Id>(menu, "delegate");
    return objc::send<objc::BOOL>(delegate, "respondsToSelector:", objc::selector(selector)) ? delegate : nullptr;
}

// This flag is the wrappers' own record, set in willOpen and cleared in closing; it is not asked
// of the window.
bool isOpen(objc::Id menu) { return KeptState::Integer(menu, "open", 0) != 0; }

// The implementations the wrappers took the place of, filled in by AddMenuMethods. Each wrapper
// passes control on through its own one.
Original originalDisplay, originalDisplayTransient, originalClose, originalCloseTransient, originalHighlight,
    originalKeyEquivalent;

void willOpen(objc::Id menu) {
    if (isOpen(menu)) return;
    // Set before the delegate is called, so a display started from within menuWillOpen: is not
    // reported a second time. Clearing closedOn keeps an earlier showing from deciding the answer
    // of the next pop-up.
    KeptState::SetInteger(menu, "open", 1);
    KeptState::SetObject(menu, "closedOn", nullptr);
    if (objc::Id delegate = delegateAnswering(menu, "menuWillOpen:")) objc::send(delegate, "menuWillOpen:", menu);
}

// Notes the item the menu closes on and answers whether it was open; the report follows the closing.
bool closing(objc::Id menu) {
    if (!isOpen(menu)) return false;
    KeptState::SetInteger(menu, "open", 0);
    // Read before the original close runs, while the highlight still tells which item the menu
    // closed on.
    KeptState::SetObject(menu, "closedOn", highlightedItem(menu, nullptr));
    return true;
}

void didClose(objc::Id menu) {
    if (objc::Id delegate = delegateAnswering(menu, "menuDidClose:")) objc::send(delegate, "menuDidClose:", menu);
}

void display(objc::Id self, objc::Sel selector) noexcept {
    guarded<bool>("display", false, [&] {
        willOpen(self);
        return true;
    });
    // Called outside the guarded part, so the menu is shown even when reporting to the delegate
    // threw.
    originalDisplay.call<void>(self, selector);
}

void displayTransient(objc::Id self, objc::Sel selector) noexcept {
    guarded<bool>("displayTransient", false, [&] {
        willOpen(self);
        return true;
    });
    originalDisplayTransient.call<void>(self, selector);
}

// Runs in three steps: note the state, close, report. Because closing clears the flag first, a
// close method that calls the other one on the same menu leads to one menuDidClose:, not two. If
// the first step throws, wasOpen is false and the menu closes without a report.
void closeThrough(const Original& original, objc::Id self, objc::Sel selector) noexcept {
    bool wasOpen = guarded<bool>(objc::selectorName(selector), false, [&] { return closing(self); });
    original.call<void>(self, selector);
    if (wasOpen)
        guarded<bool>(objc::selectorName(selector), false, [&] {
            didClose(self);
            return true;
        });
}

void close(objc::Id self, objc::Sel selector) noexcept { closeThrough(originalClose, self, selector); }

void closeTransient(objc::Id self, objc::Sel selector) noexcept { closeThrough(originalCloseTransient, self, selector); }

// -[NSMenuView setHighlightedItemIndex:]: a change while the menu is open is reported before it shows.
void setHighlightedItemIndex(objc::Id self, objc::Sel selector, objc::NSInteger index) noexcept {
    guarded<bool>("setHighlightedItemIndex:", false, [&] {
        objc::Id menu = objc::send<objc::Id>(self, "menu");
        // Setting the index already shown is no change and is not reported. For a negative index
        // the delegate is told of a nil item, meaning that the highlight goes away.
        if (!menu || !isOpen(menu) || objc::send<objc::NSInteger>(self, "highlightedItemIndex") == index) return true;
        if (objc::Id delegate = delegateAnswering(menu, "menu:willHighlightItem:"))
            objc::send(delegate, "menu:willHighlightItem:", menu, itemAt(menu, index));
        return true;
    });
    originalHighlight.call<void>(self, selector, index);
}

// The delegate is asked first; YES sends the action it names to its target, NO searches the items.
objc::BOOL performKeyEquivalent(objc::Id self, objc::Sel selector, objc::Id event) noexcept {
    constexpr const char* kAsk = "menuHasKeyEquivalent:forEvent:target:action:";
    // Three outcomes share this number: 1 means the delegate took the key, while -1 means it
    // declined, is absent or threw. All the -1 cases go on to the original search of the items.
    int answered = guarded<int>(kAsk, -1, [&] {
        objc::Id delegate = delegateAnswering(self, kAsk);
        if (!delegate) return -1;
        objc::Id target = nullptr;
        objc::Sel action = nullptr;
        if (!objc::send<objc::BOOL>(delegate, kAsk, self, event, &target, &action)) return -1;
        objc::Id app = objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication");
        // A delegate may answer YES without naming an action; the key then counts as handled and
        // nothing is sent. With an action but a nil target, the application looks for a receiver
        // along the responder chain.
        if (action) objc::send<objc::BOOL>(app, "sendAction:to:from:", action, target, self);
        return 1;
    });
    return answered > 0 ? 1 : originalKeyEquivalent.call<objc::BOOL>(self, selector, event);
}

// Shown as a context menu at the location, made from a right mouse-down there (GNUstep's own
// popUpMenuPositionItem: shows nothing); YES when the menu closed on an item.
objc::BOOL popUpMenuPositioningItem(objc::Id self, objc::Sel, objc::Id, Point location, objc::Id view) noexcept {
    return guarded<objc::BOOL>("popUpMenuPositioningItem:atLocation:inView:", 0, [&]() -> objc::BOOL {
        objc::Id window = objc::send<objc::Id>(view, "window");
        if (!window) return 0;
        // Converting to a nil view gives window coordinates, which the next step turns into screen
        // coordinates. The event below carries window number 0, so its location belongs to no
        // window and is given on the screen.
        Point inWindow = objc::send<Point>(view, "convertPoint:toView:", location, objc::Id{});
        Point onScreen = objc::send<Point>(window, "convertBaseToScreen:", inWindow);
        constexpr objc::NSUInteger kRightMouseDown = 3;
        objc::Id event = objc::send<objc::Id>(
            objc::lookUpClass("NSEvent"),
            "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:clickCount:pressure:",
            kRightMouseDown, onScreen, objc::NSUInteger{0}, 0.0, objc::NSInteger{0},
            objc::Id{}, objc::NSInteger{0}, objc::NSInteger{1}, 1.0f);
        objc::send(objc::lookUpClass("NSMenu"), "popUpContextMenu:withEvent:forView:", self, event, view);
        // Relies on the pop-up call returning only after the menu has closed, and on the wrapped
        // display and close methods having run meanwhile: willOpen empties closedOn and closing
        // fills it. Closing with nothing highlighted leaves it nil, which answers NO.
        return KeptState::Object(self, "closedOn") != nullptr;
    });
}

}  // namespace

// Registers each class with KeptState ahead of adding the methods that store values on its
// instances. New methods go in through add; those that must still reach the earlier behaviour go
// through replace, whose result is kept for the wrapper.
void AddMenuMethods() {
    objc::ClassRef menu = objc::lookUpClass("NSMenu");
    KeptState::RegisterClass(menu);
    add(menu, "removeAllItems", imp(&removeAllItems), "v16@0:8");
    add(menu, "highlightedItem", imp(&highlightedItem), "@16@0:8");
    add(menu, "size", imp(&menuSize), "{_NSSize=dd}16@0:8");
    add(menu, "font", imp(&font), "@16@0:8");
    add(menu, "setFont:", imp(&setFont), "v24@0:8@16");
    add(menu, "minimumWidth", imp(&minimumWidth), "d16@0:8");
    add(menu, "setMinimumWidth:", imp(&setMinimumWidth), "v24@0:8d16");
    add(menu, kShowsStateColumn, imp(&storedFlag), "C16@0:8");
    add(menu, "setShowsStateColumn:", imp(&setStoredFlag<kShowsStateColumn>), "v20@0:8C16");
    add(menu, kAllowsContextMenuPlugIns, imp(&storedFlag), "C16@0:8");
    add(menu, "setAllowsContextMenuPlugIns:", imp(&setStoredFlag<kAllowsContextMenuPlugIns>), "v20@0:8C16");
    // The type string has to agree with the C++ signature. Here the object is at 0, the selector
    // at 8, the item at 16, the point at 24 and, after its two doubles, the view at 40, making 48
    // bytes.
    add(menu, "popUpMenuPositioningItem:atLocation:inView:", imp(&popUpMenuPositioningItem),
        "C48@0:8@16{_NSPoint=dd}24@40");
    originalDisplay = replace(menu, "display", imp(&display));
    originalDisplayTransient = replace(menu, "displayTransient", imp(&displayTransient));
    originalClose = replace(menu, "close", imp(&close));
    originalCloseTransient = replace(menu, "closeTransient", imp(&closeTransient));
    originalKeyEquivalent = replace(menu, "performKeyEquivalent:", imp(&performKeyEquivalent));
    // Installed on the view class, since that is where the highlighted index is set; the wrapper
    // finds the menu from the view.
    originalHighlight = replace(objc::lookUpClass("NSMenuView"), "setHighlightedItemIndex:", imp(&setHighlightedItemIndex));

    objc::ClassRef item = objc::lookUpClass("NSMenuItem");
    KeptState::RegisterClass(item);
    add(item, "isHidden", imp(&isHidden), "C16@0:8");
    add(item, "setHidden:", imp(&setHidden), "v20@0:8C16");
    add(item, "parentItem", imp(&parentItem), "@16@0:8");
    add(item, "isHiddenOrHasHiddenAncestor", imp(&isHiddenOrHasHiddenAncestor), "C16@0:8");
    add(item, "isHighlighted", imp(&isHighlighted), "C16@0:8");
    add(item, "view", imp(&view), "@16@0:8");
    add(item, "setView:", imp(&setView), "v24@0:8@16");
}

}  // namespace gnustep
