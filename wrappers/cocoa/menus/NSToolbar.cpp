/*
 * Drives a native AppKit toolbar from C++ and answers the questions it puts to its delegate.
 * Property calls go straight to the native object, while a toolbar made from an identifier also
 * gets a delegate object of a run-time class. A callback on that object finds its C++ wrapper
 * through a shared map, then reads the wrapper's identifier lists or its registry of items. Item
 * and print actions end in one action handler; colour and font actions go on to the application
 * object. Register items before the toolbar asks for them, since an unknown identifier is answered
 * with nil.
 */
#include "wrappers/cocoa/menus/NSToolbar.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"
#include "wrappers/cocoa/menus/NSToolbarItem.h"
#include "wrappers/cocoa/menus/NSToolbarItemInterface.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/CreateObjCClass.h"
#include "wrappers/core/DelegateMap.h"
#include "wrappers/core/Frameworks.h"

namespace CocoaToolbar {

using Cocoa::FromBOOL;
using Cocoa::ToBOOL;

namespace {

// Delegate object -> its toolbar wrapper; the wrapper's destructor takes its entry out.
std::unordered_map<objc::Id, NSToolbar*>& delegateMap() {
    // Allocated once and never destroyed, so a toolbar wrapper that dies during static teardown
    // can still take its entry out.
    static auto* map = new std::unordered_map<objc::Id, NSToolbar*>();
    return *map;
}

// Packs one method row as a nested pair: the selector, then the code pointer with its type
// encoding. An encoding starts with the return type, then self (@) and the selector (:), then the
// arguments, so "c@:@" returns a BOOL as a char and takes one object. It must agree with the C++
// signature of the function, because the cast to a plain pointer drops the real type.
framework::Ref<Tuple> method(const char* selector, auto implementation, const char* types) {
    void* code = reinterpret_cast<void*>(objc::function_cast<void (*)()>(implementation));
    return framework::New<Tuple>(
        framework::MakePair(selector, framework::MakePair(framework::Variant::FromPtr(code), types)));
}

// The result owns the reference that "new" hands over. The array retains each string it is given,
// so the local text can be released at the end of each turn. An empty vector gives an empty array
// rather than nil, which keeps a list assigned as empty distinct from one never assigned.
objc::Owned nativeArray(const std::vector<framework::String>& values) {
    objc::Owned array(objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "new"));
    for (const framework::String& value : values) {
        objc::Owned text = objc::toNSString(value);
        objc::send(array.get(), "addObject:", text.get());
    }
    return array;
}

// Answers a copy: changing the returned vector does not touch the toolbar's list, so a caller who
// wants to add an identifier must assign the whole list again.
std::vector<framework::String> stringsOf(objc::Id array) {
    if (!array) throw framework::NilObjectException("");
    std::vector<framework::String> values;
    objc::NSUInteger count = objc::send<objc::NSUInteger>(array, "count");
    for (objc::NSUInteger i = 0; i < count; ++i)
        values.push_back(objc::toString(objc::send<objc::Id>(array, "objectAtIndex:", i)));
    return values;
}

}  // namespace

framework::String NSToolbarPrintItemIdentifier() { return Cocoa::StringConstant("NSToolbarPrintItemIdentifier"); }
framework::String NSToolbarShowColorsItemIdentifier() {
    return Cocoa::StringConstant("NSToolbarShowColorsItemIdentifier");
}
framework::String NSToolbarShowFontsItemIdentifier() { return Cocoa::StringConstant("NSToolbarShowFontsItemIdentifier"); }

NSToolbar::NSToolbar(const framework::String& identifier, ActionDelegate handler) : ActionHandler(std::move(handler)) {
    // With no native toolbar there is nothing to give a delegate to, so delegate_id stays null and
    // the destructor has nothing to undo.
    if (identifier.IsEmpty()) return;
    objc::Owned text = objc::toNSString(identifier);
    NSObject::Constructor(InitializeWith(Allocate("NSToolbar"), "initWithIdentifier:", text.get()), true);
    SetDelegate();
}

NSToolbar::~NSToolbar() {
    if (!delegate_id) return;
    // The entry goes first, so a callback that arrives while the delegate is being cleared finds
    // no wrapper and gets the default answer instead of reaching an object under destruction.
    delegateMap().erase(delegate_id);
    // A window may keep the toolbar, which holds its delegate unretained: it must not reach a freed one.
    gnustep::guarded<bool>("NSToolbar", false, [&] {
        objc::send(Operator_Convert(), "setDelegate:", objc::Id{});
        return true;
    });
    // Takes over the reference kept since SetDelegate and drops it at the end of the scope, which
    // has to come after the toolbar has let go of the delegate.
    objc::Owned release(delegate_id);
}

// Changes the registry and leaves the native toolbar alone. The item appears once the toolbar asks
// the delegate for its identifier, for example after InsertItemWithItemIdentifierAtIndex.
void NSToolbar::AddItem(const framework::Ref<NSToolbarItem>& item) {
    if (!item) throw framework::NilObjectException("");
    // The cast crosses from the item class to a separate interface, so it succeeds just for items
    // whose class implements both. A handler the item already has stays in place.
    if (auto* carrier = dynamic_cast<NSToolbarItemInterface*>(item.get()); carrier && !carrier->ActionHandler()) {
        // Weak: the toolbar keeps the item, and the item's handler must not keep the toolbar.
        std::weak_ptr<framework::Object> toolbar = weak_from_this();
        carrier->ActionHandler([toolbar](const framework::String& identifier, const framework::Ref<Cocoa::NSMenuItem>& menuItem) {
            // The lock holds a strong reference for the length of the call, so the toolbar cannot
            // be destroyed while its handler runs. Once the toolbar is gone, the action is dropped
            // without an error.
            if (auto alive = std::static_pointer_cast<NSToolbar>(toolbar.lock())) alive->HandleItemActions(identifier, menuItem);
        });
    }
    // The identifier is read now and its UTF-8 text becomes the key, the same form that
    // registered() looks up.
    mToolbarItems[item->ItemIdentifier().ToUTF8()] = item;
}

std::vector<framework::String> NSToolbar::AllowedItems() const { return stringsOf(mAllowedItems.get()); }
// Replaces the array held by the wrapper without telling the native toolbar, which sees the new
// list the next time it asks the delegate. The other two lists work the same way.
void NSToolbar::AllowedItems(const std::vector<framework::String>& identifiers) { mAllowedItems = nativeArray(identifiers); }
std::vector<framework::String> NSToolbar::DefaultItems() const { return stringsOf(mDefaultItems.get()); }
void NSToolbar::DefaultItems(const std::vector<framework::String>& identifiers) { mDefaultItems = nativeArray(identifiers); }
std::vector<framework::String> NSToolbar::SelectableItems() const { return stringsOf(mSelectableItems.get()); }
void NSToolbar::SelectableItems(const std::vector<framework::String>& identifiers) {
    mSelectableItems = nativeArray(identifiers);
}

objc::Id NSToolbar::ConfigurationDictionary() {
    return objc::send<objc::Id>(Operator_Convert(), "configurationDictionary");
}

bool NSToolbar::CustomizationPaletteIsRunning() {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "customizationPaletteIsRunning"));
}

framework::String NSToolbar::Identifier() { return objc::toString(objc::send<objc::Id>(Operator_Convert(), "identifier")); }

void NSToolbar::InsertItemWithItemIdentifierAtIndex(const framework::String& identifier, int32_t index) {
    objc::Owned text = objc::toNSString(identifier);
    objc::send(Operator_Convert(), "insertItemWithItemIdentifier:atIndex:", text.get(), objc::NSInteger{index});
}

// Compares the lengths of two native lists: with ten items of which seven are visible, 10 != 7
// answers true. Both lists are wrapped item by item on each call, so this costs more than reading
// a flag.
bool NSToolbar::IsOverflowed() { return Items().size() != VisibleItems().size(); }

std::vector<framework::Ref<NSToolbarItem>> NSToolbar::Items() { return itemsOf("items"); }

std::vector<framework::Ref<NSToolbarItem>> NSToolbar::VisibleItems() { return itemsOf("visibleItems"); }

// Each native item gets a temporary wrapper that serves to read its identifier. Where a usable
// wrapper is registered under that identifier, it takes the temporary's place, so callers get back
// the very object they passed to AddItem, with its own enabled flag. An unregistered item comes
// back as a new wrapper on each call, and two such wrappers must not be compared by pointer.
std::vector<framework::Ref<NSToolbarItem>> NSToolbar::itemsOf(const char* selector) {
    std::vector<framework::Ref<NSToolbarItem>> items;
    objc::Id array = objc::send<objc::Id>(Operator_Convert(), selector);
    objc::NSUInteger count = objc::send<objc::NSUInteger>(array, "count");
    for (objc::NSUInteger i = 0; i < count; ++i) {
        auto item = framework::New<NSToolbarItem>(objc::send<objc::Id>(array, "objectAtIndex:", i), false);
        framework::Ref<NSToolbarItem> known = registered(item->ItemIdentifier());
        items.push_back(known ? known : item);
    }
    return items;
}

void NSToolbar::RemoveItemAtIndex(int32_t index) {
    objc::send(Operator_Convert(), "removeItemAtIndex:", objc::NSInteger{index});
}

void NSToolbar::runCustomizationPalette() {
    objc::send(Operator_Convert(), "runCustomizationPalette:", Operator_Convert());
}

void NSToolbar::SetConfigurationFromDictionary(objc::Id dictionary) {
    if (!dictionary) throw framework::NilObjectException("");
    objc::send(Operator_Convert(), "setConfigurationFromDictionary:", dictionary);
}

void NSToolbar::ValidateVisibleItems() { objc::send(Operator_Convert(), "validateVisibleItems"); }

bool NSToolbar::AllowsUserCustomization() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "allowsUserCustomization"));
}
void NSToolbar::AllowsUserCustomization(bool value) {
    objc::send(Operator_Convert(), "setAllowsUserCustomization:", ToBOOL(value));
}
bool NSToolbar::AutosavesConfiguration() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "autosavesConfiguration"));
}
void NSToolbar::AutosavesConfiguration(bool value) {
    objc::send(Operator_Convert(), "setAutosavesConfiguration:", ToBOOL(value));
}
NSToolbar::NSToolbarDisplayMode NSToolbar::DisplayMode() const {
    return static_cast<NSToolbarDisplayMode>(objc::send<objc::NSUInteger>(Operator_Convert(), "displayMode"));
}
void NSToolbar::DisplayMode(NSToolbarDisplayMode mode) {
    objc::send(Operator_Convert(), "setDisplayMode:", static_cast<objc::NSUInteger>(mode));
}
NSToolbar::NSToolbarSizeMode NSToolbar::SizeMode() const {
    return static_cast<NSToolbarSizeMode>(objc::send<objc::NSUInteger>(Operator_Convert(), "sizeMode"));
}
void NSToolbar::SizeMode(NSToolbarSizeMode mode) {
    objc::send(Operator_Convert(), "setSizeMode:", static_cast<objc::NSUInteger>(mode));
}
framework::String NSToolbar::SelectedItemIdentifier() const {
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), "selectedItemIdentifier"));
}
void NSToolbar::SelectedItemIdentifier(const framework::String& identifier) {
    objc::Owned text = objc::toNSString(identifier);
    objc::send(Operator_Convert(), "setSelectedItemIdentifier:", text.get());
}
bool NSToolbar::ShowsBaselineSeparator() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "showsBaselineSeparator"));
}
void NSToolbar::ShowsBaselineSeparator(bool value) {
    objc::send(Operator_Convert(), "setShowsBaselineSeparator:", ToBOOL(value));
}
bool NSToolbar::Visible() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "isVisible")); }
void NSToolbar::Visible(bool value) { objc::send(Operator_Convert(), "setVisible:", ToBOOL(value)); }

// ---- The delegate ----

objc::ClassRef NSToolbar::MakeDelegateClass(const framework::String& className, const framework::String& superclassName) {
    // Besides the toolbar's own questions, the class answers three action selectors and item
    // validation. They are needed because HandleAddingItem makes the delegate the target of the
    // standard print, colour and font items, whose actions then arrive here.
    return Cocoa::CreateObjCClass(
        className, superclassName,
        {method("toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:", &DispatchToolbarItemWillBeInserted,
                "@@:@@c"),
         method("toolbarAllowedItemIdentifiers:", &DispatchToolbarAllowedItemIdentifiers, "@@:@"),
         method("toolbarDefaultItemIdentifiers:", &DispatchToolbarDefaultItemIdentifiers, "@@:@"),
         method("toolbarDidRemoveItem:", &DispatchToolbarDidRemoveItem, "v@:@"),
         method("toolbarSelectableItemIdentifiers:", &DispatchToolbarSelectableItemIdentifiers, "@@:@"),
         method("toolbarWillAddItem:", &DispatchToolbarWillAddItem, "v@:@"),
         method("printDocument:", &DispatchPrintDocument, "v@:@"),
         method("orderFrontFontPanel:", &DispatchShowFont, "v@:@"),
         method("orderFrontColorPanel:", &DispatchShowColor, "v@:@"),
         method("validateToolbarItem:", &DispatchValidateItem, "c@:@")},
        {});
}

objc::ClassRef NSToolbar::DelegateClassID() {
    // The Objective-C runtime accepts a class name once, so toolbars share one class and are told
    // apart by their delegate objects, which are the keys of the map.
    return Cocoa::BuildOnce([] { return MakeDelegateClass("OVNSToolbarDelegate", "NSObject"); });
}

// Without a class or an object it returns early and leaves a toolbar that has no delegate.
// Otherwise delegate_id holds the reference that keeps the delegate alive, as the toolbar itself
// does not retain it.
void NSToolbar::SetDelegate() {
    objc::ClassRef cls = DelegateClassID();
    if (!cls) return;
    delegate_id = Initialize(Allocate(cls));
    if (!delegate_id) return;
    objc::send(Operator_Convert(), "setDelegate:", delegate_id);
    delegateMap()[delegate_id] = this;
}

// Answers null for an unknown delegate and for a wrapper without a native toolbar; callers turn
// that into a default answer. The raw pointer in the map stays valid because the destructor
// removes it before the wrapper goes.
NSToolbar* NSToolbar::wrapperOf(objc::Id delegate) {
    auto entry = delegateMap().find(delegate);
    if (entry == delegateMap().end() || !entry->second->Operator_Convert()) return nullptr;
    return entry->second;
}

// An entry whose wrapper has lost its native item counts as missing, which lets registerReported
// put a fresh wrapper in its place.
framework::Ref<NSToolbarItem> NSToolbar::registered(const framework::String& identifier) const {
    auto entry = mToolbarItems.find(identifier.ToUTF8());
    if (entry == mToolbarItems.end() || !entry->second || !entry->second->Operator_Convert()) return nullptr;
    return entry->second;
}

// Nothing unwinds into AppKit: what a handler raises is written to standard error and the default answered.
objc::Id NSToolbar::DispatchToolbarItemWillBeInserted(objc::Id self, objc::Sel, objc::Id, objc::Id identifier,
                                                      objc::BOOL willBeInserted) noexcept {
    return gnustep::guarded<objc::Id>("toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:", nullptr, [&]() -> objc::Id {
        NSToolbar* wrapper = wrapperOf(self);
        return wrapper ? wrapper->HandleToolbarItemRequested(objc::toString(identifier), FromBOOL(willBeInserted)) : nullptr;
    });
}

objc::Id NSToolbar::DispatchToolbarAllowedItemIdentifiers(objc::Id self, objc::Sel, objc::Id) noexcept {
    NSToolbar* wrapper = wrapperOf(self);
    // Hands out the wrapper's own array, and the wrapper stays its owner. Unlike the public
    // getter, this answers nil for a list never assigned and raises nothing.
    return wrapper ? wrapper->mAllowedItems.get() : nullptr;
}

objc::Id NSToolbar::DispatchToolbarDefaultItemIdentifiers(objc::Id self, objc::Sel, objc::Id) noexcept {
    NSToolbar* wrapper = wrapperOf(self);
    return wrapper ? wrapper->mDefaultItems.get() : nullptr;
}

objc::Id NSToolbar::DispatchToolbarSelectableItemIdentifiers(objc::Id self, objc::Sel, objc::Id) noexcept {
    NSToolbar* wrapper = wrapperOf(self);
    return wrapper ? wrapper->mSelectableItems.get() : nullptr;
}

void NSToolbar::DispatchToolbarDidRemoveItem(objc::Id self, objc::Sel, objc::Id notification) noexcept {
    gnustep::guarded<bool>("toolbarDidRemoveItem:", false, [&] {
        if (NSToolbar* wrapper = wrapperOf(self)) wrapper->HandleItemRemoved(notification);
        return true;
    });
}

void NSToolbar::DispatchToolbarWillAddItem(objc::Id self, objc::Sel, objc::Id notification) noexcept {
    // The bool is a formality: the guard needs some value to answer, and nothing reads it.
    gnustep::guarded<bool>("toolbarWillAddItem:", false, [&] {
        if (NSToolbar* wrapper = wrapperOf(self)) wrapper->HandleAddingItem(notification, self);
        return true;
    });
}

void NSToolbar::DispatchPrintDocument(objc::Id self, objc::Sel, objc::Id) noexcept {
    gnustep::guarded<bool>("printDocument:", false, [&] {
        if (NSToolbar* wrapper = wrapperOf(self)) wrapper->HandlePrintDocument();
        return true;
    });
}

void NSToolbar::DispatchShowFont(objc::Id self, objc::Sel, objc::Id) noexcept {
    gnustep::guarded<bool>("orderFrontFontPanel:", false, [&] {
        if (NSToolbar* wrapper = wrapperOf(self)) wrapper->HandleShowFontPanel();
        return true;
    });
}

void NSToolbar::DispatchShowColor(objc::Id self, objc::Sel, objc::Id) noexcept {
    gnustep::guarded<bool>("orderFrontColorPanel:", false, [&] {
        if (NSToolbar* wrapper = wrapperOf(self)) wrapper->HandleShowColorPanel();
        return true;
    });
}

objc::BOOL NSToolbar::DispatchValidateItem(objc::Id self, objc::Sel, objc::Id item) noexcept {
    return gnustep::guarded<objc::BOOL>("validateToolbarItem:", 0, [&]() -> objc::BOOL {
        NSToolbar* wrapper = wrapperOf(self);
        if (!wrapper) return 0;
        // The temporary wrapper supplies the identifier and no more, since its own enabled flag
        // still has its initial value, true. The answer comes from the registered wrapper, and an
        // item without a usable entry is answered as disabled.
        framework::Ref<NSToolbarItem> known =
            wrapper->registered(framework::New<NSToolbarItem>(item, false)->ItemIdentifier());
        return known && known->Enabled();
    });
}

objc::Id NSToolbar::HandleToolbarItemRequested(const framework::String& identifier, bool) {
    framework::Ref<NSToolbarItem> known = registered(identifier);
    return known ? known->Operator_Convert() : nullptr;
}

// The item a notification reports, registered unless its identifier already has a usable entry; nil then.
framework::Ref<NSToolbarItem> NSToolbar::registerReported(objc::Id notification) {
    // AppKit puts the item concerned in the notification's userInfo dictionary, under the key
    // "item".
    objc::Id info = objc::send<objc::Id>(notification, "userInfo");
    objc::Owned key = objc::toNSString("item");
    objc::Id native = objc::send<objc::Id>(info, "objectForKey:", key.get());
    if (!native) return nullptr;
    auto item = framework::New<NSToolbarItem>(native, false);
    framework::String identifier = item->ItemIdentifier();
    // A usable entry wins over the reported item, so a wrapper given to AddItem keeps its handler
    // and enabled flag. The null answer also tells HandleAddingItem that there is nothing to set
    // up.
    if (registered(identifier)) return nullptr;
    mToolbarItems[identifier.ToUTF8()] = item;
    return item;
}

void NSToolbar::HandleAddingItem(objc::Id notification, objc::Id target) {
    framework::Ref<NSToolbarItem> item = registerReported(notification);
    if (!item) return;
    framework::String identifier = item->ItemIdentifier();
    // These three items are supplied by AppKit and come with their own actions, so pointing their
    // target at the delegate is enough to route them here. An item whose identifier was already
    // registered does not get this far and keeps its target.
    if (identifier == NSToolbarPrintItemIdentifier() || identifier == NSToolbarShowColorsItemIdentifier() ||
        identifier == NSToolbarShowFontsItemIdentifier())
        item->Target(target);
}

void NSToolbar::HandleItemRemoved(objc::Id notification) { registerReported(notification); }

void NSToolbar::HandleItemActions(const framework::String& identifier, const framework::Ref<Cocoa::NSMenuItem>& item) {
    // Reached from a delegate callback, this exception ends in the callback's guard. Reached
    // through the handler that AddItem gave to an item, it passes to whoever called that handler.
    if (!ActionHandler) throw framework::NilObjectException("The toolbar has no action handler.");
    ActionHandler(identifier, item);
}

// Printing reaches the same handler as ordinary items, told apart by the identifier. No menu
// choice is involved, so the menu item is null and the handler must allow for that.
void NSToolbar::HandlePrintDocument() { HandleItemActions(NSToolbarPrintItemIdentifier(), nullptr); }

// Passes the action on to the shared application with the toolbar as sender. The action handler is
// not called for this, nor for the font panel below.
void NSToolbar::HandleShowColorPanel() {
    objc::send(objc::send<objc::Id>(Cocoa::NSClassFromString("NSApplication"), "sharedApplication"),
               "orderFrontColorPanel:", Operator_Convert());
}

void NSToolbar::HandleShowFontPanel() {
    objc::send(objc::send<objc::Id>(Cocoa::NSClassFromString("NSApplication"), "sharedApplication"),
               "orderFrontFontPanel:", Operator_Convert());
}

}  // namespace CocoaToolbar
