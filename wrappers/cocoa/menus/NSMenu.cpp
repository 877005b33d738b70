/*
 * Builds and queries a native menu and passes its delegate messages on to C++ handlers. A new menu
 * goes through Constructor, which makes the native object, turns automatic enabling off and
 * installs a delegate whose class is built at run time. When AppKit messages that delegate, a
 * static delegate_ function finds the wrapper belonging to it and calls the matching Handle
 * method, which runs the handler the program has set. Highlighting and closing share
 * SelectedMenuItem: the first records an item and the second uses it up, so the menu's action
 * depends on that order.
 */
#include "wrappers/cocoa/menus/NSMenu.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"
#include "wrappers/cocoa/windows/NSEvent.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/CreateObjCClass.h"
#include "wrappers/core/DelegateMap.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// The factory wraps an existing menu: it must not make one of its own first.
const bool registered = RegisterWrapperAroundNil<NSMenu>("NSMenu");

// A menu that outlives its wrapper gets the defaults from its delegate.
using Delegates = DelegateMap<NSMenu>;

// The UTF-8 text is a temporary that lasts until the lookup is done. The runtime keeps its own
// record of selector names, so the result does not depend on the text afterwards.
objc::Sel selectorOf(const framework::String& name) { return objc::selector(name.ToUTF8().c_str()); }

// NSInteger has 64 bits on a 64-bit system. Menu positions and counts fit in 32, and AppKit's -1
// for not found stays -1.
int32_t narrowed(objc::NSInteger value) { return static_cast<int32_t>(value); }

// Packs one method for CreateObjCClass as a nested pair: the selector, then the code pointer with
// its type string. The cast to a plain function pointer lets functions of different signatures
// share one form, so the type string is what still describes the real signature and has to agree
// with it.
framework::Ref<Tuple> method(const char* selector, auto implementation, const char* types) {
    void* code = reinterpret_cast<void*>(objc::function_cast<void (*)()>(implementation));
    return framework::New<Tuple>(
        framework::MakePair(selector, framework::MakePair(framework::Variant::FromPtr(code), types)));
}
}  // namespace

NSMenu::NSMenu() : NSMenu(framework::String()) {}

NSMenu::NSMenu(const framework::String& title) { Constructor(title); }

// Copies a framework menu item with its children: the item's text becomes the title, and the
// children are converted and appended in order. One child that cannot be converted makes the whole
// construction fail.
NSMenu::NSMenu(const framework::Ref<framework::gui::MenuItem>& item) {
    if (!item) throw framework::NilObjectException("");
    Constructor(item->Text());
    for (int i = 0; i < item->Count(); ++i) {
        framework::Ref<NSMenuItem> converted = NSMenuItem::CreateFromMenuItem(item->Item(i));
        if (!converted) throw framework::NilObjectException("");
        // Every child ends up enabled, whatever state the conversion gave it; Append sets the same
        // flag again.
        converted->Enabled(true);
        Append(converted);
    }
}

// Cuts the link from the delegate object to this wrapper. A native menu that lives on can still
// send messages, and these must not reach a destroyed object.
NSMenu::~NSMenu() {
    Delegates::Forget(delegate_);
}

// The native menu has to be in place first, because the later steps send messages to it. The true
// hands the reference gained from allocation to the wrapper.
void NSMenu::Constructor(const framework::String& title) {
    objc::Owned text = objc::toNSString(title);
    NSObject::Constructor(InitializeWith(Allocate("NSMenu"), "initWithTitle:", text.get()), true);
    // With automatic enabling on, AppKit would work out each item's state from its target and
    // action and override what Enabled has set.
    AutoenablesItems(false);
    SetDelegate();
}

// Always leaves the item enabled, so a disabled entry has to be switched off after this call, not
// before it.
void NSMenu::Append(const framework::Ref<NSMenuItem>& item) {
    objc::send(Operator_Convert(), "addItem:", RequiredNativeOf(item.get(), "item"));
    item->Enabled(true);
}

// Leaves the new item's enabled state alone, unlike the form above. The action is a selector name
// with its colons, such as copy:, and not a title.
framework::Ref<NSMenuItem> NSMenu::Append(const framework::String& title, const framework::String& action,
                                          const framework::String& keyEquivalent) {
    objc::Owned text = objc::toNSString(title), key = objc::toNSString(keyEquivalent);
    return WrapUnowned<NSMenuItem>(objc::send<objc::Id>(Operator_Convert(), "addItemWithTitle:action:keyEquivalent:",
                                                        text.get(), selectorOf(action), key.get()));
}

void NSMenu::CancelTracking() { objc::send(Operator_Convert(), "cancelTracking"); }

// Before 10.6 the native message does not exist, so the plain form ends the tracking instead.
void NSMenu::CancelTrackingWithoutAnimation() {
    if (!SystemVersion::IsAtLeast10_6()) return CancelTracking();
    objc::send(Operator_Convert(), "cancelTrackingWithoutAnimation");
}

framework::Ref<NSMenuItem> NSMenu::HighlightedItem() {
    return WrapUnowned<NSMenuItem>(objc::send<objc::Id>(Operator_Convert(), "highlightedItem"));
}

// Answers a position counted from 0, or AppKit's -1 for no match, as do the index searches below.
// Test for -1 before handing the result to Item or Remove, which need the position of an existing
// item.
int32_t NSMenu::IndexOf(const framework::Ref<NSMenuItem>& item) {
    return narrowed(objc::send<objc::NSInteger>(Operator_Convert(), "indexOfItem:", NativeOf(item.get())));
}

int32_t NSMenu::IndexOfItemWithRepresentedObject(objc::Id object) {
    return narrowed(objc::send<objc::NSInteger>(Operator_Convert(), "indexOfItemWithRepresentedObject:", object));
}

int32_t NSMenu::IndexOfItemWithSubmenu(const framework::Ref<NSMenu>& submenu) {
    return narrowed(
        objc::send<objc::NSInteger>(Operator_Convert(), "indexOfItemWithSubmenu:", NativeOf(submenu.get())));
}

int32_t NSMenu::IndexOfItemWithTag(int32_t tag) {
    return narrowed(objc::send<objc::NSInteger>(Operator_Convert(), "indexOfItemWithTag:", objc::NSInteger{tag}));
}

int32_t NSMenu::IndexOfItemWithTarget(objc::Id target, const framework::String& action) {
    return narrowed(objc::send<objc::NSInteger>(Operator_Convert(), "indexOfItemWithTarget:andAction:", target,
                                                selectorOf(action)));
}

int32_t NSMenu::IndexOfItemWithTitle(const framework::String& title) {
    objc::Owned text = objc::toNSString(title);
    return narrowed(objc::send<objc::NSInteger>(Operator_Convert(), "indexOfItemWithTitle:", text.get()));
}

// The index may run from 0 to Count(): in a menu of 3 items, 3 puts the new one at the end. The
// item keeps its enabled state, unlike in Append.
void NSMenu::Insert(const framework::Ref<NSMenuItem>& item, int32_t index) {
    objc::send(Operator_Convert(), "insertItem:atIndex:", NativeOf(item.get()), objc::NSInteger{index});
}

framework::Ref<NSMenuItem> NSMenu::Insert(const framework::String& title, int32_t index,
                                          const framework::String& action, const framework::String& keyEquivalent) {
    objc::Owned text = objc::toNSString(title), key = objc::toNSString(keyEquivalent);
    return WrapUnowned<NSMenuItem>(objc::send<objc::Id>(Operator_Convert(),
                                                        "insertItemWithTitle:action:keyEquivalent:atIndex:",
                                                        text.get(), selectorOf(action), key.get(),
                                                        objc::NSInteger{index}));
}

framework::Ref<NSMenuItem> NSMenu::Item(int32_t index) {
    return WrapUnowned<NSMenuItem>(objc::send<objc::Id>(Operator_Convert(), "itemAtIndex:", objc::NSInteger{index}));
}

// Gives a snapshot in menu order: items added or removed later do not change the vector. The
// wrappers are made with false, because the references in the array belong to the menu.
std::vector<framework::Ref<NSMenuItem>> NSMenu::Items() {
    std::vector<framework::Ref<NSMenuItem>> items;
    objc::Id array = objc::send<objc::Id>(Operator_Convert(), "itemArray");
    objc::NSUInteger count = objc::send<objc::NSUInteger>(array, "count");
    for (objc::NSUInteger i = 0; i < count; ++i)
        items.push_back(framework::New<NSMenuItem>(objc::send<objc::Id>(array, "objectAtIndex:", i), false));
    return items;
}

framework::Ref<NSMenuItem> NSMenu::ItemWithTag(int32_t tag) {
    return WrapUnowned<NSMenuItem>(objc::send<objc::Id>(Operator_Convert(), "itemWithTag:", objc::NSInteger{tag}));
}

framework::Ref<NSMenuItem> NSMenu::ItemWithTitle(const framework::String& title) {
    objc::Owned text = objc::toNSString(title);
    return WrapUnowned<NSMenuItem>(objc::send<objc::Id>(Operator_Convert(), "itemWithTitle:", text.get()));
}

void NSMenu::PerformActionForItemAtIndex(int32_t index) {
    objc::send(Operator_Convert(), "performActionForItemAtIndex:", objc::NSInteger{index});
}

bool NSMenu::PerformKeyEquivalent(const framework::Ref<NSEvent>& event) {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "performKeyEquivalent:", NativeOf(event.get())));
}

// Returns once the menu has closed, true if an item was chosen. A false can also mean a system
// before 10.6, where nothing was shown. With a nil view the location is in screen coordinates.
bool NSMenu::PopUpMenuPositioningItem(const framework::Ref<NSMenuItem>& item, NSPoint location, objc::Id view) {
    if (!SystemVersion::IsAtLeast10_6()) return false;
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "popUpMenuPositioningItem:atLocation:inView:",
                                           NativeOf(item.get()), location, view));
}

void NSMenu::Remove(int32_t index) { objc::send(Operator_Convert(), "removeItemAtIndex:", objc::NSInteger{index}); }

void NSMenu::Remove(const framework::Ref<NSMenuItem>& item) {
    objc::send(Operator_Convert(), "removeItem:", NativeOf(item.get()));
}

// Before 10.6 the items stay where they are, so a caller that has to empty the menu there must use
// Remove.
void NSMenu::RemoveAll() {
    if (SystemVersion::IsAtLeast10_6()) objc::send(Operator_Convert(), "removeAllItems");
}

void NSMenu::SetAutoEnable(bool value) { AutoenablesItems(value); }

void NSMenu::SetSubmenu(const framework::Ref<NSMenu>& submenu, const framework::Ref<NSMenuItem>& item) {
    objc::send(Operator_Convert(), "setSubmenu:forItem:", NativeOf(submenu.get()), NativeOf(item.get()));
}

// Zero by zero before 10.6 stands for an unknown size, not for an empty menu.
NSSize NSMenu::Size() {
    if (!SystemVersion::IsAtLeast10_6()) return {0, 0};
    return objc::send<NSSize>(Operator_Convert(), "size");
}

framework::Ref<NSMenu> NSMenu::Supermenu() {
    return WrapUnowned<NSMenu>(objc::send<objc::Id>(Operator_Convert(), "supermenu"));
}

void NSMenu::Update() { objc::send(Operator_Convert(), "update"); }

// The version test stands first because && stops at a false, which keeps the message from a system
// that does not know it.
bool NSMenu::AllowsContextMenuPlugIns() const {
    return SystemVersion::IsAtLeast10_6() && FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "allowsContextMenuPlugIns"));
}

void NSMenu::AllowsContextMenuPlugIns(bool value) {
    if (SystemVersion::IsAtLeast10_6()) objc::send(Operator_Convert(), "setAllowsContextMenuPlugIns:", ToBOOL(value));
}

bool NSMenu::AutoenablesItems() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "autoenablesItems")); }

void NSMenu::AutoenablesItems(bool value) { objc::send(Operator_Convert(), "setAutoenablesItems:", ToBOOL(value)); }

int32_t NSMenu::Count() const { return narrowed(objc::send<objc::NSInteger>(Operator_Convert(), "numberOfItems")); }

bool NSMenu::IsTornOff() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isTornOff")); }

// GNUstep answers the bar's height as a float.
float NSMenu::MenuBarHeight() const { return objc::send<float>(Operator_Convert(), "menuBarHeight"); }

// Sent to the class and not to an instance: visibility belongs to the application's one menu bar,
// whichever menu is at hand.
bool NSMenu::MenuBarVisible() {
    return FromBOOL(objc::send<objc::BOOL>(NSClassFromString("NSMenu"), "menuBarVisible"));
}

void NSMenu::MenuBarVisible(bool visible) {
    objc::send(NSClassFromString("NSMenu"), "setMenuBarVisible:", ToBOOL(visible));
}

objc::Id NSMenu::MenuDelegate() const { return GetDelegate(); }

// Takes the place of the delegate that SetDelegate installed, so the handlers of this wrapper no
// longer hear from the menu, and SelectedMenuItem is no longer kept up to date. AppKit does not
// retain a delegate: the caller has to keep it alive.
void NSMenu::MenuDelegate(objc::Id delegate) { objc::send(Operator_Convert(), "setDelegate:", delegate); }

framework::Ref<NSFont> NSMenu::Font() const {
    if (!SystemVersion::IsAtLeast10_6()) return nullptr;
    return framework::New<NSFont>(objc::send<objc::Id>(Operator_Convert(), "font"), false);
}

void NSMenu::Font(const framework::Ref<NSFont>& font) {
    if (!SystemVersion::IsAtLeast10_6()) return;
    objc::send(Operator_Convert(), "setFont:", RequiredNativeOf(font.get(), "font"));
}

// Read as a double, the width of a CGFloat on a 64-bit system, and narrowed afterwards. Asking for
// a float directly would misread the returned value.
float NSMenu::MinimumWidth() const {
    if (!SystemVersion::IsAtLeast10_6()) return 0;
    return static_cast<float>(objc::send<double>(Operator_Convert(), "minimumWidth"));
}

void NSMenu::MinimumWidth(float width) {
    if (SystemVersion::IsAtLeast10_6()) objc::send(Operator_Convert(), "setMinimumWidth:", static_cast<double>(width));
}

bool NSMenu::ShowsStateColumn() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "showsStateColumn"));
}

void NSMenu::ShowsStateColumn(bool value) { objc::send(Operator_Convert(), "setShowsStateColumn:", ToBOOL(value)); }

void NSMenu::Supermenu(const framework::Ref<NSMenu>& supermenu) {
    objc::send(Operator_Convert(), "setSupermenu:", NativeOf(supermenu.get()));
}

framework::String NSMenu::Title() const { return objc::toString(objc::send<objc::Id>(Operator_Convert(), "title")); }

void NSMenu::Title(const framework::String& title) {
    objc::Owned text = objc::toNSString(title);
    objc::send(Operator_Convert(), "setTitle:", text.get());
}

// ---- The delegate ----

objc::ClassRef NSMenu::MakeDelegateClass(const framework::String& className, const framework::String& superclassName) {
    // In a type string the first letter is the return type, @: stands for the receiver and the
    // selector, and the arguments follow: v@:@@ is a method without a result that takes two
    // objects. A change to a function's parameters has to be made in its string too.
    return CreateObjCClass(
        className, superclassName,
        {method("menuHasKeyEquivalent:forEvent:target:action:", &delegate_menuHasKeyEquivalentForEventTargetAction,
                "B@:@@@@"),
         method("menu:willHighlightItem:", &delegate_menuWillHighlightItem, "v@:@@"),
         method("menuWillOpen:", &delegate_menuWillOpen, "v@:@"),
         method("menuDidClose:", &delegate_menuDidClose, "v@:@"),
         // NSInteger on a 64-bit system.
         method("numberOfItemsInMenu:", &delegate_numberOfItemsInMenu, "q@:@"),
         method("menuNeedsUpdate:", &delegate_menuNeedsUpdate, "v@:@")},
        {});
}

// The runtime accepts a class name once, so the class is built a single time and shared by the
// menus. Their delegates are told apart by object, through Delegates.
objc::ClassRef NSMenu::DelegateClassID() {
    return BuildOnce([] { return MakeDelegateClass("orvalisNSMenuItem", "NSObject"); });
}

// delegate_ remembers the object installed here even if MenuDelegate later sets another, so the
// destructor forgets the right one.
void NSMenu::SetDelegate() { delegate_ = Delegates::Install(this, DelegateClassID()); }

objc::Id NSMenu::GetDelegate() const { return objc::send<objc::Id>(Operator_Convert(), "delegate"); }

// Can answer null, since a native menu may outlive its wrapper; each delegate_ function tests for
// that before calling a handler.
NSMenu* NSMenu::wrapperOf(objc::Id delegate) { return Delegates::WrapperOf(delegate); }

// Nothing unwinds into AppKit: what a handler raises is written to standard error and the default answered.
objc::BOOL NSMenu::delegate_menuHasKeyEquivalentForEventTargetAction(objc::Id receiver, objc::Sel, objc::Id menu,
                                                                     objc::Id event, objc::Id target,
                                                                     objc::Id action) noexcept {
    // The 0 is the answer if the handler raises, and reads as NO: no key equivalent found. These
    // functions are noexcept, so an exception that got past guarded would end the program.
    return gnustep::guarded<objc::BOOL>("menuHasKeyEquivalent:forEvent:target:action:", 0, [&]() -> objc::BOOL {
        NSMenu* wrapper = wrapperOf(receiver);
        return wrapper && wrapper->HandleHasKeyEquivalentForEventTargetAction(
                              framework::New<NSMenu>(menu, false), framework::New<NSEvent>(event, false), target,
                              action);
    });
}

// AppKit sends a nil item when the highlight leaves the menu's items. It is wrapped all the same,
// so the handler receives a Ref that is not null around a native nil.
void NSMenu::delegate_menuWillHighlightItem(objc::Id receiver, objc::Sel, objc::Id menu, objc::Id item) noexcept {
    // The message has no result; the bool only gives guarded a type to work with and is dropped.
    // The other messages without a result do the same.
    gnustep::guarded<bool>("menu:willHighlightItem:", false, [&] {
        if (NSMenu* wrapper = wrapperOf(receiver))
            wrapper->HandleWillHighlightItem(framework::New<NSMenu>(menu, false),
                                             framework::New<NSMenuItem>(item, false));
        return true;
    });
}

void NSMenu::delegate_menuWillOpen(objc::Id receiver, objc::Sel, objc::Id menu) noexcept {
    gnustep::guarded<bool>("menuWillOpen:", false, [&] {
        if (NSMenu* wrapper = wrapperOf(receiver)) wrapper->HandleWillOpen(framework::New<NSMenu>(menu, false));
        return true;
    });
}

void NSMenu::delegate_menuDidClose(objc::Id receiver, objc::Sel, objc::Id menu) noexcept {
    gnustep::guarded<bool>("menuDidClose:", false, [&] {
        if (NSMenu* wrapper = wrapperOf(receiver)) wrapper->HandleDidClose(framework::New<NSMenu>(menu, false));
        return true;
    });
}

// A 0 can mean that the wrapper has gone, that no handler is set or that the handler raised.
objc::NSInteger NSMenu::delegate_numberOfItemsInMenu(objc::Id receiver, objc::Sel, objc::Id menu) noexcept {
    return gnustep::guarded<objc::NSInteger>("numberOfItemsInMenu:", 0, [&]() -> objc::NSInteger {
        NSMenu* wrapper = wrapperOf(receiver);
        return wrapper ? wrapper->HandleNumberOfItemsInMenu(framework::New<NSMenu>(menu, false)) : 0;
    });
}

void NSMenu::delegate_menuNeedsUpdate(objc::Id receiver, objc::Sel, objc::Id menu) noexcept {
    gnustep::guarded<bool>("menuNeedsUpdate:", false, [&] {
        if (NSMenu* wrapper = wrapperOf(receiver)) wrapper->HandleNeedsUpdate(framework::New<NSMenu>(menu, false));
        return true;
    });
}

// Takes the item last highlighted as the chosen one and runs MenuAction for it before DidClose.
// Both tests are needed: the Ref is null when nothing was highlighted since the last choice was
// cleared, and the native object is nil when the highlight had left the items.
void NSMenu::HandleDidClose(const framework::Ref<NSMenu>& menu) {
    if (SelectedMenuItem && SelectedMenuItem->Operator_Convert()) {
        // A reference of its own keeps the item alive through the call, even if the handler causes
        // SelectedMenuItem to change.
        framework::Ref<NSMenuItem> chosen = SelectedMenuItem;
        if (MenuAction) MenuAction(*this, menu, chosen);
        // Cleared so that opening and closing the menu again without a highlight does not repeat
        // the action.
        SelectedMenuItem = nullptr;
    }
    if (DidClose) DidClose(*this, menu);
}

// Answers false without a handler. The target and action are passed on as they came, unwrapped.
bool NSMenu::HandleHasKeyEquivalentForEventTargetAction(const framework::Ref<NSMenu>& menu,
                                                        const framework::Ref<NSEvent>& event, objc::Id target,
                                                        objc::Id action) {
    return HasKeyEquivalentForEventTargetAction && HasKeyEquivalentForEventTargetAction(*this, menu, event, target, action);
}

// AppKit sends this when the menu is about to be shown, which makes the handler the place to fill
// in items late.
void NSMenu::HandleNeedsUpdate(const framework::Ref<NSMenu>& menu) {
    if (NeedsUpdate) NeedsUpdate(*this, menu);
}

int32_t NSMenu::HandleNumberOfItemsInMenu(const framework::Ref<NSMenu>& menu) {
    return NumberOfItemsInMenu ? NumberOfItemsInMenu(*this, menu) : 0;
}

// Records the item before the handler runs, so the handler can already read it there, and
// HandleDidClose finds it even when no handler is set.
void NSMenu::HandleWillHighlightItem(const framework::Ref<NSMenu>& menu, const framework::Ref<NSMenuItem>& item) {
    SelectedMenuItem = item;
    if (WillHighlightItem) WillHighlightItem(*this, menu, item);
}

void NSMenu::HandleWillOpen(const framework::Ref<NSMenu>& menu) {
    if (WillOpen) WillOpen(*this, menu);
}

}  // namespace Cocoa
