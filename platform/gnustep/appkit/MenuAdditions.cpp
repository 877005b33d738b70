#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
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

objc::Id itemAt(objc::Id menu, objc::NSInteger index) {
    return index >= 0 ? objc::send<objc::Id>(menu, "itemAtIndex:", index) : nullptr;
}

// ---- NSMenu ----

void removeAllItems(objc::Id self, objc::Sel) noexcept {
    guarded<bool>("removeAllItems", false, [&] {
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
        return static_cast<objc::BOOL>(KeptState::Integer(self, objc::selectorName(selector), 1) != 0);
    });
}

template <const char* Name>
void setStoredFlag(objc::Id self, objc::Sel, objc::BOOL value) noexcept {
    guarded<bool>(Name, false, [&] {
        KeptState::SetInteger(self, Name, value ? 1 : 0);
        return true;
    });
}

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
        return itemAt(supermenu, objc::send<objc::NSInteger>(supermenu, "indexOfItemWithSubmenu:", menu));
    });
}

objc::BOOL isHiddenOrHasHiddenAncestor(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::BOOL>("isHiddenOrHasHiddenAncestor", 0, [&]() -> objc::BOOL {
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

// ---- Tracking ----

// GNUstep's tracking loop (-[NSMenuView _trackWithEvent:startingMenuView:]) ends only on a mouse release, and
// on the first one only where the pointer has moved to another item since the start: a release outside the
// menu before that leaves it open. It then performs the item highlighted.

constexpr objc::NSUInteger kLeftMouseDown = 1, kRightMouseDown = 3, kRightMouseUp = 4, kOtherMouseDown = 25;

objc::Id application() { return objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication"); }

objc::Id mouseEvent(objc::NSUInteger type, Point onScreen) {
    return objc::send<objc::Id>(
        objc::lookUpClass("NSEvent"),
        "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:clickCount:pressure:",
        type, onScreen, objc::NSUInteger{0}, 0.0, objc::NSInteger{0}, objc::Id{}, objc::NSInteger{0},
        objc::NSInteger{1}, 1.0f);
}

void postFirst(objc::Id event) { objc::send(application(), "postEvent:atStart:", event, objc::BOOL{1}); }

// Whether the event being handled is a press whose release is still to come.
bool pressIsHeld() {
    objc::Id event = objc::send<objc::Id>(application(), "currentEvent");
    if (!event) return false;
    auto type = objc::send<objc::NSUInteger>(event, "type");
    return type == kLeftMouseDown || type == kRightMouseDown || type == kOtherMouseDown;
}

// The menu, or one above it, whose tracking is being cancelled; nil when none is.
objc::Id cancelledAbove(objc::Id menu) {
    for (; menu; menu = objc::send<objc::Id>(menu, "supermenu"))
        if (KeptState::Integer(menu, "cancelled", 0)) return menu;
    return nullptr;
}

Original originalTrack, originalIndexOfItem;

// Counts the trackings of the menu under way (a submenu's runs inside its supermenu's); a cancel ends with
// the last of them.
objc::Id countTracking(objc::Id menu, objc::NSInteger by) {
    if (!menu) return nullptr;
    objc::NSInteger underWay = KeptState::Integer(menu, "tracking", 0) + by;
    KeptState::SetInteger(menu, "tracking", underWay);
    if (underWay == 0) {
        KeptState::SetInteger(menu, "cancelled", 0);
        KeptState::SetObject(menu, "releasedDuring", nullptr);
    }
    return menu;
}

// Not noexcept: a native exception from an item's action goes on to the caller as before, and the count is
// undone on its way.
objc::BOOL trackWithEvent(objc::Id self, objc::Sel selector, objc::Id event, objc::Id startingView) {
    constexpr const char* kName = "_trackWithEvent:startingMenuView:";
    struct UnderWay {
        objc::Id menu;
        ~UnderWay() { guarded<objc::Id>(kName, nullptr, [&] { return countTracking(menu, -1); }); }
    } underWay{guarded<objc::Id>(kName, nullptr, [&] { return countTracking(objc::send<objc::Id>(self, "menu"), 1); })};
    return originalTrack.call<objc::BOOL>(self, selector, event, startingView);
}

// The loop asks for the item under the pointer on every periodic event. While its tracking is being
// cancelled the pointer is over none, and once per periodic event a release is put first in the queue: the
// loop reads it before any later periodic event, so no release is left over (a loop that has met neither a
// release nor a move takes the first as the end of the opening press and needs a second).
objc::NSInteger indexOfItemAtPoint(objc::Id self, objc::Sel selector, Point point) noexcept {
    bool cancelling = guarded<bool>("indexOfItemAtPoint:", false, [&] {
        objc::Id menu = cancelledAbove(objc::send<objc::Id>(self, "menu"));
        if (!menu) return false;
        objc::Id handling = objc::send<objc::Id>(application(), "currentEvent");
        if (handling != KeptState::Object(menu, "releasedDuring")) {
            KeptState::SetObject(menu, "releasedDuring", handling);
            postFirst(mouseEvent(kRightMouseUp, Point{0, 0}));
        }
        return true;
    });
    return cancelling ? -1 : originalIndexOfItem.call<objc::NSInteger>(self, selector, point);
}


// ---- The delegate's reports ----

// GNUstep sends a menu's delegate only menuNeedsUpdate:; the others are sent from here, each only to a
// delegate that answers it, so menus without such a delegate behave as before.
objc::Id delegateAnswering(objc::Id menu, const char* selector) {
    objc::Id delegate = objc::send<objc::Id>(menu, "delegate");
    return objc::send<objc::BOOL>(delegate, "respondsToSelector:", objc::selector(selector)) ? delegate : nullptr;
}

bool isOpen(objc::Id menu) { return KeptState::Integer(menu, "open", 0) != 0; }

Original originalDisplay, originalDisplayTransient, originalClose, originalCloseTransient, originalHighlight,
    originalKeyEquivalent;

void willOpen(objc::Id menu) {
    if (isOpen(menu)) return;
    KeptState::SetInteger(menu, "open", 1);
    KeptState::SetObject(menu, "closedOn", nullptr);
    if (objc::Id delegate = delegateAnswering(menu, "menuWillOpen:")) objc::send(delegate, "menuWillOpen:", menu);
}

// Notes the item the menu closes on and answers whether it was open; the report follows the closing.
bool closing(objc::Id menu) {
    if (!isOpen(menu)) return false;
    KeptState::SetInteger(menu, "open", 0);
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
    originalDisplay.call<void>(self, selector);
}

void displayTransient(objc::Id self, objc::Sel selector) noexcept {
    guarded<bool>("displayTransient", false, [&] {
        willOpen(self);
        return true;
    });
    originalDisplayTransient.call<void>(self, selector);
}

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

// -[NSMenuView setHighlightedItemIndex:]: a change while the menu is open is reported before it shows; a
// tracking that is being cancelled highlights nothing.
void setHighlightedItemIndex(objc::Id self, objc::Sel selector, objc::NSInteger index) noexcept {
    guarded<bool>("setHighlightedItemIndex:", false, [&] {
        objc::Id menu = objc::send<objc::Id>(self, "menu");
        if (cancelledAbove(menu)) index = -1;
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
    int answered = guarded<int>(kAsk, -1, [&] {
        objc::Id delegate = delegateAnswering(self, kAsk);
        if (!delegate) return -1;
        objc::Id target = nullptr;
        objc::Sel action = nullptr;
        if (!objc::send<objc::BOOL>(delegate, kAsk, self, event, &target, &action)) return -1;
        if (action) objc::send<objc::BOOL>(application(), "sendAction:to:from:", action, target, self);
        return 1;
    });
    return answered > 0 ? 1 : originalKeyEquivalent.call<objc::BOOL>(self, selector, event);
}

// Shown as a context menu at the location, made from a right mouse-down there (GNUstep's own
// popUpMenuPositionItem: shows nothing); YES when the menu closed on an item. Unless the caller is handling a
// press that is still held, the press is released at once: the menu then stays open and the next click,
// on an item or outside, ends it.
objc::BOOL popUpMenuPositioningItem(objc::Id self, objc::Sel, objc::Id, Point location, objc::Id view) noexcept {
    return guarded<objc::BOOL>("popUpMenuPositioningItem:atLocation:inView:", 0, [&]() -> objc::BOOL {
        objc::Id window = objc::send<objc::Id>(view, "window");
        if (!window) return 0;
        Point inWindow = objc::send<Point>(view, "convertPoint:toView:", location, objc::Id{});
        Point onScreen = objc::send<Point>(window, "convertBaseToScreen:", inWindow);
        if (!pressIsHeld()) postFirst(mouseEvent(kRightMouseUp, onScreen));
        objc::send(objc::lookUpClass("NSMenu"), "popUpContextMenu:withEvent:forView:", self,
                   mouseEvent(kRightMouseDown, onScreen), view);
        return KeptState::Object(self, "closedOn") != nullptr;
    });
}

// GNUstep animates no menu: both end the tracking at once.
void cancelTracking(objc::Id self, objc::Sel) noexcept {
    guarded<bool>("cancelTracking", false, [&] {
        if (KeptState::Integer(self, "tracking", 0) == 0) return true;
        KeptState::SetInteger(self, "cancelled", 1);
        for (objc::Id menu = self; menu; menu = objc::send<objc::Id>(menu, "attachedMenu"))
            objc::send(representationOf(menu), "setHighlightedItemIndex:", objc::NSInteger{-1});
        return true;
    });
}

}  // namespace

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
    add(menu, "popUpMenuPositioningItem:atLocation:inView:", imp(&popUpMenuPositioningItem),
        "C48@0:8@16{_NSPoint=dd}24@40");
    add(menu, "cancelTracking", imp(&cancelTracking), "v16@0:8");
    add(menu, "cancelTrackingWithoutAnimation", imp(&cancelTracking), "v16@0:8");
    originalDisplay = replace(menu, "display", imp(&display));
    originalDisplayTransient = replace(menu, "displayTransient", imp(&displayTransient));
    originalClose = replace(menu, "close", imp(&close));
    originalCloseTransient = replace(menu, "closeTransient", imp(&closeTransient));
    originalKeyEquivalent = replace(menu, "performKeyEquivalent:", imp(&performKeyEquivalent));
    objc::ClassRef menuView = objc::lookUpClass("NSMenuView");
    originalHighlight = replace(menuView, "setHighlightedItemIndex:", imp(&setHighlightedItemIndex));
    originalTrack = replace(menuView, "_trackWithEvent:startingMenuView:", imp(&trackWithEvent));
    originalIndexOfItem = replace(menuView, "indexOfItemAtPoint:", imp(&indexOfItemAtPoint));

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
