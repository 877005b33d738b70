/*
 * Wraps the native search field: its events, its focus and its search menu. On opening, the field
 * gets a delegate object of a run-time class, and a callback finds its wrapper by looking up the
 * delegate's address in a map of weak references. Menu changes do not edit the installed menu:
 * they copy its items, build a new menu and set that as the template. The recent-searches section
 * has no flag of its own and is recognised by the tags of its items.
 */
#include "wrappers/cocoa/views/NSSearchField.h"

#include <algorithm>
#include <unordered_map>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Pair.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/WeakRef.h"
#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/LocalizedString.h"
#include "platform/framework/gui/Window.h"
#include "platform/objc/Classes.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/cocoa/menus/NSMenuItem.h"
#include "wrappers/cocoa/services/NSNotification.h"
#include "wrappers/cocoa/text/NSText.h"
#include "wrappers/cocoa/windows/NSApplication.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/CreateObjCClass.h"
#include "wrappers/core/DelegateMap.h"
#include "wrappers/core/Tuple.h"

namespace Cocoa {

namespace {

// The tags by which the platform fills and manages the recent-searches section of a search menu.
constexpr objc::NSInteger kRecentsTitle = 1000, kRecentsItems = 1001, kClearRecents = 1002, kNoRecents = 1003;

// The four tags are consecutive, so a range test is enough. An ordinary item has tag 0 unless
// given another; one tagged 1000 to 1003 by a caller counts as part of the section and goes when
// the section is rebuilt.
bool inRecentsSection(objc::NSInteger tag) { return tag >= kRecentsTitle && tag <= kNoRecents; }

}  // namespace

// The run-time delegate class and its callbacks. Delegate objects are never released, so their
// addresses stay unique keys; the map keeps only a weak reference to each field.
struct SearchFieldDelegate {
    // Not destroyed at exit, because native fields can still call their delegates then.
    static std::unordered_map<objc::Id, framework::WeakRef>& map() {
        static auto* delegates = new std::unordered_map<objc::Id, framework::WeakRef>();
        return *delegates;
    }

    // Nil in two cases: the delegate is unknown, or its field wrapper has been destroyed. A found
    // field comes back as a strong reference, which keeps it alive while its handler runs.
    static framework::Ref<NSSearchField> FindObjectByID(objc::Id delegate) {
        auto found = map().find(delegate);
        return found == map().end() ? nullptr : found->second.ValueAs<NSSearchField>();
    }

    // One class serves every search field; the receiver's address tells the callbacks which field
    // is meant.
    static objc::ClassRef DelegateClassID() {
        return BuildOnce([] { return MakeDelegateClass("orvalisNSSearchFieldDelegate", "NSObject"); });
    }

    // Packs one method as selector, code address and type string, the nested form in which
    // MakeDelegateClass passes it to CreateObjCClass.
    static framework::Ref<Tuple> method(const char* selector, auto implementation, const char* types) {
        // The function pointer is first brought to one common function type, so that callbacks of
        // different signatures fit the same entry.
        void* code = reinterpret_cast<void*>(objc::function_cast<void (*)()>(implementation));
        return framework::New<Tuple>(
            framework::MakePair(selector, framework::MakePair(framework::Variant::FromPtr(code), types)));
    }

    static objc::ClassRef MakeDelegateClass(const framework::String& className, const framework::String& superclassName) {
        // Each type string has to agree with its function, or arguments would be read wrongly.
        // "B@:@@" is a BOOL result, the receiver, the selector and two objects; the last colon in
        // "B@:@@:" is the command selector passed as an argument.
        return CreateObjCClass(className, superclassName,
                               {method("menuAction:", &DispatchMenuAction, "v@:@"),
                                method("controlTextDidEndEditing:", &DispatchcontrolTextDidEndEditing, "v@:@"),
                                method("control:textShouldEndEditing:", &DispatchcontrolTextShouldEndEditing, "B@:@@"),
                                method("controlTextDidChange:", &DispatchcontrolTextDidChange, "v@:@"),
                                method("control:textShouldBeginEditing:", &DispatchcontrolTextShouldBeginEditing, "B@:@@"),
                                method("controlTextDidBeginEditing:", &DispatchcontrolTextDidBeginEditing, "v@:@"),
                                method("control:textView:doCommandBySelector:", &DispatchcontrolDoCommandBySelector,
                                       "B@:@@:")},
                               {});
    }

    using Notified = std::function<void(NSSearchField&, const framework::Ref<NSNotification>&)> NSSearchField::*;
    using Asked = std::function<bool(NSSearchField&, const framework::Ref<NSText>&)> NSSearchField::*;

    // A notification for a field that is gone, or whose event is not set, changes nothing.
    static void notify(const char* where, objc::Id receiver, objc::Id notification, Notified event) noexcept {
        // The event is a pointer to a member, so one body serves the begin, change and end
        // notifications. The name passed along tells Guarded which callback is running.
        framework::gui::Guarded(where, [&] {
            framework::Ref<NSSearchField> field = FindObjectByID(receiver);
            // Tests that the field exists and then that its handler is set, since calling an empty
            // std::function throws. The notification belongs to the platform and is wrapped as not
            // owned.
            if (field && field.get()->*event)
                (field.get()->*event)(*field, framework::New<NSNotification>(notification, false));
        });
    }

    // May editing begin or end: yes, unless the field's handler refuses. A field that is gone never
    // traps the focus.
    static objc::BOOL ask(const char* where, objc::Id receiver, objc::Id editor, Asked event) noexcept {
        // Becomes true just when a handler returns true; a missing field or an unset event leaves
        // it false, which lets editing go on.
        bool refused = false;
        framework::gui::Guarded(where, [&] {
            framework::Ref<NSSearchField> field = FindObjectByID(receiver);
            if (field && field.get()->*event)
                refused = (field.get()->*event)(*field, framework::New<NSText>(editor, false));
        });
        // The sense is reversed: a handler's true means refuse, and the platform expects NO, 0,
        // for that.
        return refused ? 0 : 1;
    }

    static void DispatchcontrolTextDidBeginEditing(objc::Id receiver, objc::Sel, objc::Id notification) noexcept {
        notify("controlTextDidBeginEditing:", receiver, notification, &NSSearchField::EditStarted);
    }
    static void DispatchcontrolTextDidChange(objc::Id receiver, objc::Sel, objc::Id notification) noexcept {
        notify("controlTextDidChange:", receiver, notification, &NSSearchField::TextChanged);
    }
    static void DispatchcontrolTextDidEndEditing(objc::Id receiver, objc::Sel, objc::Id notification) noexcept {
        notify("controlTextDidEndEditing:", receiver, notification, &NSSearchField::EditEnded);
    }
    // The platform also passes the control, but the field is found through the receiver. A true
    // from EditPrevent keeps editing from starting.
    static objc::BOOL DispatchcontrolTextShouldBeginEditing(objc::Id receiver, objc::Sel, objc::Id, objc::Id editor) noexcept {
        return ask("control:textShouldBeginEditing:", receiver, editor, &NSSearchField::EditPrevent);
    }
    static objc::BOOL DispatchcontrolTextShouldEndEditing(objc::Id receiver, objc::Sel, objc::Id, objc::Id editor) noexcept {
        return ask("control:textShouldEndEditing:", receiver, editor, &NSSearchField::EditCancel);
    }

    // Tab and back-Tab move the focus among the window's tab stops; handled when it moved.
    static objc::BOOL DispatchcontrolDoCommandBySelector(objc::Id receiver, objc::Sel, objc::Id, objc::Id,
                                                         objc::Sel command) noexcept {
        // While this stays false the platform carries out the command itself, so keys such as
        // Return keep their usual effect.
        bool handled = false;
        framework::gui::Guarded("control:textView:doCommandBySelector:", [&] {
            framework::Ref<NSSearchField> field = FindObjectByID(receiver);
            if (!field) return;
            // Compared by name: two commands are taken over, and any other selector falls through
            // unhandled.
            framework::String name = objc::selectorName(command);
            if (name == "insertTab:") handled = field->InsertTab();
            else if (name == "insertBacktab:") handled = field->InsertBackTab();
        });
        return handled ? 1 : 0;
    }

    // Reached from items made by AddMenuItem, which name the delegate as their target. The sender
    // is the chosen item, lent for the duration of the call.
    static void DispatchMenuAction(objc::Id receiver, objc::Sel, objc::Id sender) noexcept {
        framework::gui::Guarded("menuAction:", [&] {
            framework::Ref<NSSearchField> field = FindObjectByID(receiver);
            if (field && field->MenuAction) field->MenuAction(*field, framework::New<NSMenuItem>(sender, false));
        });
    }
};

// MakeControl answers a reference that the caller owns, so it is passed on with ownership and no
// further retain.
NSSearchField::NSSearchField(int32_t x, int32_t y, int32_t width, int32_t height)
    : NSControl(MakeControl("NSSearchField", {{float(x), float(y)}, {float(width), float(height)}}), true) {}

// Runs at the end of Event_Open, when the native field exists. The delegate is set before the Open
// event, so a handler that adds menu items there gives them a working target.
void NSSearchField::RaiseOpen() {
    SetDelegate();
    objc::send(Cell(), "setScrollable:", objc::BOOL{1});
    NSControl::RaiseOpen();
}

// The delegate object lives for the rest of the process: the field may outlive this wrapper and call it.
void NSSearchField::SetDelegate() {
    objc::Id delegate = NSObject::Initialize(NSObject::Allocate(SearchFieldDelegate::DelegateClassID()));
    if (!delegate) return;
    objc::send(Operator_Convert(), "setDelegate:", delegate);
    // A weak reference, because entries are not removed: a strong one would keep each opened field
    // alive until the process ends.
    SearchFieldDelegate::map()[delegate] = framework::WeakRef(shared_from_this());
}

// Asked of the native field, so for a newly made field it is nil until SetDelegate has run.
objc::Id NSSearchField::GetDelegate() const { return objc::send<objc::Id>(Operator_Convert(), "delegate"); }

// Properties.

bool NSSearchField::FocusRing() const { return objc::send<int32_t>(Operator_Convert(), "focusRingType") == 0; }

// 0 is the platform's default ring type and 1 is no ring.
void NSSearchField::FocusRing(bool value) { objc::send(Operator_Convert(), "setFocusRingType:", int32_t{value ? 0 : 1}); }

int32_t NSSearchField::MaxRecentSearches() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Cell(), "maximumRecents"));
}

void NSSearchField::MaxRecentSearches(int32_t value) { objc::send(Cell(), "setMaximumRecents:", objc::NSInteger{value}); }

framework::String NSSearchField::PlaceholderText() const {
    return objc::toString(objc::send<objc::Id>(Cell(), "placeholderString"));
}

void NSSearchField::PlaceholderText(const framework::String& value) {
    objc::Owned text = objc::toNSString(value);
    objc::send(Cell(), "setPlaceholderString:", text.get());
}

framework::String NSSearchField::RecentsAutosaveName() const {
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), "recentsAutosaveName"));
}

// The platform stores the recent searches in the user's defaults under this name, so fields with
// the same name share one stored list.
void NSSearchField::RecentsAutosaveName(const framework::String& value) {
    objc::Owned text = objc::toNSString(value);
    objc::send(Operator_Convert(), "setRecentsAutosaveName:", text.get());
}

std::vector<framework::String> NSSearchField::RecentSearches() const {
    std::vector<framework::String> searches;
    objc::Id list = objc::send<objc::Id>(Operator_Convert(), "recentSearches");
    // A message to nil answers 0, so without a field or a list the loop is skipped and the result
    // is empty.
    objc::NSUInteger count = objc::send<objc::NSUInteger>(list, "count");
    for (objc::NSUInteger i = 0; i < count; ++i) {
        objc::Id element = objc::send<objc::Id>(list, "objectAtIndex:", i);
        // Checked before the conversion, which expects a string. One wrong element ends the whole
        // read with an exception; no partial list is answered.
        if (!objc::send<objc::BOOL>(element, "isKindOfClass:", NSClassFromString("NSString")))
            throw framework::TypeMismatchException("A recent search is not a string");
        searches.push_back(objc::toString(element));
        framework::YieldToScheduler();
    }
    return searches;
}

void NSSearchField::RecentSearches(const std::vector<framework::String>& value) {
    std::vector<objc::Owned> texts;
    std::vector<objc::Id> elements;
    // texts owns the strings and elements lists their bare addresses for the native call. Growth
    // of texts moves the owners but not the native strings, so addresses taken earlier stay good.
    for (const auto& search : value) elements.push_back(texts.emplace_back(objc::toNSString(search)).get());
    // The array retains its elements, so the owners may go when the method ends. An empty vector
    // gives a count of 0 and an empty array, which clears the list.
    objc::Id list = objc::send<objc::Id>(NSClassFromString("NSArray"), "arrayWithObjects:count:", elements.data(),
                                         static_cast<objc::NSUInteger>(elements.size()));
    objc::send(Operator_Convert(), "setRecentSearches:", list);
}

bool NSSearchField::SendSearchStringImmediately() const {
    return FromBOOL(objc::send<objc::BOOL>(Cell(), "sendsSearchStringImmediately"));
}

void NSSearchField::SendSearchStringImmediately(bool value) {
    objc::send(Cell(), "setSendsSearchStringImmediately:", ToBOOL(value));
}

bool NSSearchField::SendWholeSearchString() const {
    return FromBOOL(objc::send<objc::BOOL>(Cell(), "sendsWholeSearchString"));
}

void NSSearchField::SendWholeSearchString(bool value) { objc::send(Cell(), "setSendsWholeSearchString:", ToBOOL(value)); }

bool NSSearchField::ShowMenu() const { return objc::send<objc::Id>(Operator_Convert(), "searchMenuTemplate") != nullptr; }

void NSSearchField::ShowMenu(bool value) {
    if (!id()) return;
    // Without a template the field has no menu, and the items added so far go with it.
    if (!value) return objc::send(Operator_Convert(), "setSearchMenuTemplate:", objc::Id{nullptr});
    // An existing menu is left alone; replacing it would lose its items.
    if (ShowMenu()) return;
    // An empty menu is enough, since ShowMenu tests for a template and not for items.
    auto menu = framework::New<NSMenu>();
    objc::send(Operator_Convert(), "setSearchMenuTemplate:", menu->Operator_Convert());
}

// Read from the menu itself: a single item with one of the section's tags is enough for true.
bool NSSearchField::ShowRecentSearches() const {
    std::vector<objc::Id> items = currentItems();
    return std::any_of(items.begin(), items.end(),
                       [](objc::Id item) { return inRecentsSection(objc::send<objc::NSInteger>(item, "tag")); });
}

void NSSearchField::ShowRecentSearches(bool value) {
    std::vector<objc::Owned> kept;
    // A fresh section goes first and the other items follow it. Asking for true twice does not
    // double the section, because the loop below leaves the old one out by its tags.
    if (value) kept = MakeRecentSearchesMenuItems();
    // Items are copied because a menu item can belong to one menu at a time and these are still in
    // the installed one. A copy comes with its own reference, which kept takes over.
    for (objc::Id item : currentItems())
        if (!inRecentsSection(objc::send<objc::NSInteger>(item, "tag")))
            kept.emplace_back(objc::send<objc::Id>(item, "copy"));
    SetMenu(kept);
}

// Methods.

void NSSearchField::Search() {
    // Has the effect of a click on the search button: reads the button cell's action and target
    // and sends them through the application.
    objc::Id button = objc::send<objc::Id>(Cell(), "searchButtonCell");
    if (!button) return;
    objc::Sel action = objc::send<objc::Sel>(button, "action");
    objc::Id target = objc::send<objc::Id>(button, "target");
    // With a nil target the application looks for a receiver along the responder chain. The search
    // field's cell is given as the sender.
    objc::send<objc::BOOL>(NSApplication::App()->Operator_Convert(), "sendAction:to:from:", action, target, Cell());
}

void NSSearchField::SelectAll() { objc::send(Operator_Convert(), "selectText:", Operator_Convert()); }

// The field editor answers NO when the field already has the focus: the focus is there all the same.
void NSSearchField::SetFocus() {
    framework::gui::Window* window = TrueWindow();
    if (!window) throw framework::NilObjectException("The search field is in no window");
    // The answer alone does not settle it, so the window is also asked who has the focus now.
    bool made = FromBOOL(objc::send<objc::BOOL>(window->Handle(), "makeFirstResponder:", Operator_Convert()));
    objc::Id responder = objc::send<objc::Id>(window->Handle(), "firstResponder");
    // The 0 asks for the existing field editor without creating one.
    objc::Id editor = objc::send<objc::Id>(window->Handle(), "fieldEditor:forObject:", objc::BOOL{0}, Operator_Convert());
    // While a field is edited, the first responder is the window's field editor and not the field.
    // That editor is shared by the window's text fields, so its delegate has to be this field for
    // the focus to count as here.
    bool editing = responder && responder == editor && objc::send<objc::Id>(editor, "delegate") == Operator_Convert();
    // Any of three signs will do: the request succeeded, the field itself is first responder, or
    // its editor is. GotFocus is raised also when the focus was already here.
    if ((made || responder == Operator_Convert() || editing) && GotFocus) GotFocus(*this);
}

// Tab movement.

std::vector<framework::gui::RectControl*> NSSearchField::RectControls() const {
    std::vector<framework::gui::RectControl*> controls;
    framework::gui::Window* window = Window();
    if (!window) return controls;
    for (std::size_t i = 0; i < window->ControlCount(); ++i) {
        // Controls that have no rectangle fail the cast and are left out. The pointers are
        // borrowed from the window and are good as long as its controls live.
        if (auto* rect = dynamic_cast<framework::gui::RectControl*>(window->ControlAt(i).get())) controls.push_back(rect);
        framework::YieldToScheduler();
    }
    return controls;
}

std::vector<framework::gui::RectControl*> NSSearchField::TabList(const std::vector<framework::gui::RectControl*>& controls) {
    std::vector<framework::gui::RectControl*> stops;
    std::copy_if(controls.begin(), controls.end(), std::back_inserter(stops),
                 [](framework::gui::RectControl* control) { return control->TabStop(); });
    // The stable sort keeps stops with equal indexes in the window's own order, so the Tab
    // sequence is predictable.
    std::stable_sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->TabIndex() < b->TabIndex(); });
    return stops;
}

bool NSSearchField::moveFocus(int step) {
    std::vector<framework::gui::RectControl*> stops = TabList(RectControls());
    auto current = std::find_if(stops.begin(), stops.end(), [this](auto* stop) { return stop->TabIndex() == TabIndex(); });
    // Without a window or a matching stop nothing moves, and false lets the platform treat the key
    // itself.
    if (current == stops.end()) return false;
    auto count = static_cast<std::ptrdiff_t>(stops.size());
    // Adding count keeps the left side from going negative on a step back. With three stops, going
    // back from 0 gives (0 - 1 + 3) % 3 = 2, the last one, and going on from 2 gives (2 + 1 + 3) %
    // 3 = 0. A lone stop focuses itself again.
    stops[((current - stops.begin()) + step + count) % count]->SetFocus();
    return true;
}

// The search menu.

std::vector<objc::Id> NSSearchField::currentItems() const {
    std::vector<objc::Id> items;
    objc::Id menu = objc::send<objc::Id>(Operator_Convert(), "searchMenuTemplate");
    // Without a template each message in the chain goes to nil, the enumerator is nil and the
    // result is empty.
    objc::Id all = objc::send<objc::Id>(objc::send<objc::Id>(menu, "itemArray"), "objectEnumerator");
    while (objc::Id item = objc::send<objc::Id>(all, "nextObject")) {
        // Borrowed from the installed menu, so callers have to copy what they want to keep before
        // SetMenu replaces that menu.
        items.push_back(item);
        framework::YieldToScheduler();
    }
    return items;
}

void NSSearchField::SetMenu(const std::vector<objc::Owned>& items) {
    auto menu = framework::New<NSMenu>();
    for (const auto& item : items) {
        // The menu retains what is added, so the caller's owners may release the items afterwards.
        // An item must not belong to another menu at this point.
        objc::send(menu->Operator_Convert(), "addItem:", item.get());
        framework::YieldToScheduler();
    }
    // Set last, so that the field receives the complete menu in one step.
    objc::send(Operator_Convert(), "setSearchMenuTemplate:", menu->Operator_Convert());
}

// Unlike ShowRecentSearches, this copies the recent-searches section too, tags included, so adding
// an item leaves the section in place.
std::vector<objc::Owned> NSSearchField::copiesOfItems() const {
    std::vector<objc::Owned> copies;
    for (objc::Id item : currentItems()) copies.emplace_back(objc::send<objc::Id>(item, "copy"));
    return copies;
}

void NSSearchField::AddMenuItem(const framework::String& title) {
    std::vector<objc::Owned> kept = copiesOfItems();
    objc::Owned text = objc::toNSString(title), key = objc::toNSString("");
    // The new item goes to the end. If there was no menu, the copies are empty and SetMenu
    // installs a menu with this item alone.
    kept.emplace_back(NSObject::InitializeWith(NSObject::Allocate(NSClassFromString("NSMenuItem")),
                                               "initWithTitle:action:keyEquivalent:", text.get(),
                                               objc::selector("menuAction:"), key.get()));
    // The explicit target brings the action to DispatchMenuAction; with a nil target it would
    // travel the responder chain instead.
    objc::send(kept.back().get(), "setTarget:", GetDelegate());
    SetMenu(kept);
}

void NSSearchField::AddMenuSeparator() {
    std::vector<objc::Owned> kept = copiesOfItems();
    // The class method lends the separator, so it is retained before an owner takes it.
    kept.push_back(objc::retained(objc::send<objc::Id>(NSClassFromString("NSMenuItem"), "separatorItem")));
    SetMenu(kept);
}

// The separator after the "none" line carries the section's first tag, so that a rebuild takes it out
// with the rest instead of piling up another.
std::vector<objc::Owned> NSSearchField::MakeRecentSearchesMenuItems() {
    objc::ClassRef itemClass = NSClassFromString("NSMenuItem");
    objc::Owned none = objc::toNSString("");
    // The items have no action of their own; their tags tell the platform what to do with them.
    auto item = [&](const framework::String& title, objc::NSInteger tag) {
        objc::Owned text = objc::toNSString(title);
        objc::Owned made(NSObject::InitializeWith(NSObject::Allocate(itemClass), "initWithTitle:action:keyEquivalent:",
                                                  text.get(), objc::Sel{nullptr}, none.get()));
        objc::send(made.get(), "setTag:", tag);
        return made;
    };
    auto separator = [&](objc::NSInteger tag) {
        objc::Owned made = objc::retained(objc::send<objc::Id>(itemClass, "separatorItem"));
        objc::send(made.get(), "setTag:", tag);
        return made;
    };
    std::vector<objc::Owned> items;
    items.push_back(item(RecentSearchesLocalizedText(""), kRecentsTitle));
    // A placeholder: the platform puts one item per recent search in its place, so this title is
    // not what the user sees.
    items.push_back(item("Item", kRecentsItems));
    // The platform shows this line while the list is empty, and the title and clear items while it
    // is not.
    items.push_back(item(NoRecentSearchesLocalizedText(""), kNoRecents));
    items.push_back(separator(kRecentsTitle));
    items.push_back(item(ClearSearchesLocalizedText(""), kClearRecents));
    // Carries the clear item's tag and so counts as part of the section. It divides the section
    // from the items that ShowRecentSearches puts after it.
    items.push_back(separator(kClearRecents));
    return items;
}

// The key is a literal by which translations are looked up, so it has to stay the same if the
// method is renamed. The two methods below follow the same pattern.
framework::String NSSearchField::ClearSearchesLocalizedText(const framework::String& table) {
    return framework::gui::LocalizedString("NSSearchField.ClearSearchesLocalizedText", "Clear", table);
}

framework::String NSSearchField::NoRecentSearchesLocalizedText(const framework::String& table) {
    return framework::gui::LocalizedString("NSSearchField.NoRecentSearchesLocalizedText", "No Recent Searches", table);
}

framework::String NSSearchField::RecentSearchesLocalizedText(const framework::String& table) {
    return framework::gui::LocalizedString("NSSearchField.RecentSearchesLocalizedText", "Recent Searches", table);
}

}  // namespace Cocoa
