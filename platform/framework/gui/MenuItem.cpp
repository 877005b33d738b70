/*
 * Keeps a tree of menu items in step with native items and menus. Each item owns its native item
 * and a target that calls Choose, which runs Action; children are held here and also added to a
 * native menu made on demand. Append reads the child's name, text and Action, so these should be
 * set before it is called.
 */
#include "platform/framework/gui/MenuItem.h"

#include <map>
#include <string>

#include "platform/framework/AsciiCase.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {

constexpr objc::NSUInteger kShift = 1 << 17, kControl = 1 << 18, kAlternate = 1 << 19, kCommand = 1 << 20;

// The standard Edit items go to the first responder, as the platform's own do.
const char* standardAction(const String& name) {
    static const std::map<std::string, const char*> actions{
        {"editundo", "undo:"}, {"editcut", "cut:"},         {"editcopy", "copy:"},
        {"editpaste", "paste:"}, {"editclear", "delete:"}, {"editselectall", "selectAll:"}};
    // The table's keys are in lower case, so the name is folded first: "EditCopy" is found as
    // "editcopy".
    auto found = actions.find(name.CaseFolded());
    return found == actions.end() ? nullptr : found->second;
}

objc::Owned newItem() {
    Application::Shared();   // menus need the application's set-up
    return native::make("NSMenuItem");
}

}  // namespace

MenuItem::MenuItem()
    : item_(newItem()), target_(std::make_unique<ActionTarget>([this](objc::Id) { Choose(); })) {
    wire();
}

// A menu may keep the native item alive after this object, and the item does not retain its
// target, so the link is cut first.
MenuItem::~MenuItem() { objc::send(item_.get(), "setTarget:", objc::Id{nullptr}); }

void MenuItem::wire() {
    objc::send(item_.get(), "setTarget:", target_->Handle());
    objc::send(item_.get(), "setAction:", ActionTarget::Action());
}

objc::Id MenuItem::MenuHandle() {
    if (!menu_.get()) {
        objc::Id allocated = objc::send<objc::Id>(native::cls("NSMenu"), "alloc");
        // The menu takes the title the item has now; SetText renames it later.
        menu_ = objc::Owned(objc::send<objc::Id>(allocated, "initWithTitle:", native::autoreleasedString(Title())));
        objc::send(item_.get(), "setSubmenu:", menu_.get());
    }
    return menu_.get();
}

void MenuItem::SetText(const String& text) {
    text_ = text;
    if (IsSeparator()) {
        // A separator is a different native item that replaces the old one. This has to happen
        // before Append, which adds the Handle of that moment to the menu.
        item_ = objc::retained(objc::send<objc::Id>(native::cls("NSMenuItem"), "separatorItem"));
        return;
    }
    std::string shown, utf8 = text.ToUTF8();
    accessKey_ = String();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A doubled "&" shows one, the first single "&" marks the access letter, and later single
        // ones are dropped: "&Save && E&xit" shows "Save & Exit" with the letter S.
        if (utf8[i] != '&') {
            shown += utf8[i];
        } else if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
            shown += '&';
            ++i;
        } else if (i + 1 < utf8.size() && accessKey_.IsEmpty()) {
            accessKey_ = String(std::string(1, utf8[i + 1]));
        }
    }
    objc::send(item_.get(), "setTitle:", native::autoreleasedString(shown));
    if (menu_.get()) objc::send(menu_.get(), "setTitle:", native::autoreleasedString(shown));
}

String MenuItem::Title() const { return objc::toString(objc::send<objc::Id>(item_.get(), "title")); }

void MenuItem::SetKeyboardShortcut(const String& shortcut) {
    shortcut_ = shortcut;
    std::string text = shortcut.ToUTF8(), key = text;
    objc::NSUInteger mask = 0;
    // Takes modifiers off the front until no "+" with text after it is left, so "Cmd++" ends with
    // the key "+". Unknown modifiers are skipped.
    for (std::size_t plus; (plus = key.find('+')) != std::string::npos && plus + 1 < key.size();) {
        String modifier(key.substr(0, plus));
        if (modifier == String("Cmd")) mask |= kCommand;
        else if (modifier == String("Shift")) mask |= kShift;
        else if (modifier == String("Option") || modifier == String("Alt")) mask |= kAlternate;
        else if (modifier == String("Ctrl")) mask |= kControl;
        key = key.substr(plus + 1);
    }
    // An upper-case key would imply Shift by itself, so the letter is lowered and Shift comes from
    // the mask alone.
    objc::send(item_.get(), "setKeyEquivalent:", native::autoreleasedString(AsciiLowercase(key)));
    objc::send(item_.get(), "setKeyEquivalentModifierMask:", key.empty() ? objc::NSUInteger{0} : mask);
}

void MenuItem::SetVisible(bool visible) {
    visible_ = visible;
    if (objc::send<objc::BOOL>(item_.get(), "respondsToSelector:", objc::selector("setHidden:")))
        objc::send(item_.get(), "setHidden:", objc::BOOL(!visible));
}

void MenuItem::Append(const Ref<MenuItem>& child) {
    children_.push_back(child);
    // A standard Edit item without its own Action loses its target; a nil target sends the action
    // along the responder chain.
    if (!child->IsSeparator() && !child->Action) {
        if (const char* action = standardAction(child->Name)) {
            objc::send(child->Handle(), "setTarget:", objc::Id{nullptr});
            objc::send(child->Handle(), "setAction:", objc::selector(action));
        }
    }
    objc::send(MenuHandle(), "addItem:", child->Handle());
}

Ref<MenuItem> MenuItem::Item(int index) const {
    if (index < 0 || index >= Count()) throw OutOfBoundsException("The menu has no such item");
    return children_[index];
}

Ref<MenuItem> MenuItem::Child(const String& name) const {
    for (const auto& child : children_)
        if (child->Name == name) return child;
    return nullptr;
}

Ref<MenuItem> MenuItem::FindItem(const String& name) const {
    // Searches each child's whole sub-tree before its next sibling, so the first match in menu
    // order wins.
    for (const auto& child : children_) {
        if (child->Name == name) return child;
        if (auto deeper = child->FindItem(name)) return deeper;
    }
    return nullptr;
}

void MenuItem::Choose() {
    if (Action) Action(*this);
}

}  // namespace framework::gui
