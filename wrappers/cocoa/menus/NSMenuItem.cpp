/*
 * Drives a native menu item through Objective-C messages. The property methods send to the object
 * that Operator_Convert() yields and convert the answer, so title, state and flags live in the
 * native item, not in the wrapper. Only fromFWMenuItem is kept on the C++ side, and another
 * wrapper around the same item does not have it. The Constructor overloads create the native
 * object and must run before any property is used; the private helpers at the end hold the
 * conversions the properties share.
 */
#include "wrappers/cocoa/menus/NSMenuItem.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/menus/NSMenu.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// The constant exists to have the call made during static initialisation, which ties the native
// class name to this wrapper type before ordinary code asks for it.
const bool registered = RegisterWrapper<NSMenuItem>("NSMenuItem");

// The temporary UTF-8 string lives until the call has returned. The name is taken exactly as
// given, colons included: "copy:" and "copy" are different selectors.
objc::Sel selectorOf(const framework::String& name) { return objc::selector(name.ToUTF8().c_str()); }
}  // namespace

NSMenuItem::NSMenuItem(const framework::String& title, const framework::String& action,
                       const framework::String& keyEquivalent) {
    // The qualified name rules out virtual dispatch, so an override in a derived class is not run
    // from here.
    NSMenuItem::Constructor(title, action, keyEquivalent);
}

NSMenuItem::NSMenuItem(const framework::String& title, int32_t tag) { NSMenuItem::Constructor(title, tag); }

void NSMenuItem::Constructor(const framework::String& title, const framework::String& action,
                             const framework::String& keyEquivalent) {
    // The owners keep both strings alive until the initialiser has returned; get() only lends the
    // pointers.
    objc::Owned nativeTitle = objc::toNSString(title), key = objc::toNSString(keyEquivalent);
    // True hands over the reference that allocation produced, so the wrapper owns the object.
    NSObject::Constructor(InitializeWith(Allocate("NSMenuItem"), "initWithTitle:action:keyEquivalent:",
                                         nativeTitle.get(), selectorOf(action), key.get()),
                          true);
}

void NSMenuItem::Constructor(const framework::String& title, int32_t tag) {
    // The native object must be in place first, because Title and Tag send their messages to it.
    NSObject::Constructor(Initialize(Allocate("NSMenuItem")), true);
    Title(title);
    Tag(tag);
}

void NSMenuItem::Constructor(const framework::Ref<framework::gui::MenuItem>& item) {
    if (!item) throw framework::NilObjectException("");
    Constructor(item->Text(), 0);
    fromFWMenuItem = item;
}

framework::Ref<NSMenuItem> NSMenuItem::CreateFromMenuItem(const framework::Ref<framework::gui::MenuItem>& item) {
    // Nil is answered here, so the exception in Constructor(item) is not reached by this road.
    if (!item) return nullptr;
    framework::Ref<NSMenuItem> made;
    // Only the exact text counts: "--" makes an ordinary item with that title.
    if (item->Text() == framework::String("-")) {
        made = CreateSeparatorItem();
    } else {
        // The default constructor creates no native item; the private Constructor overload does so
        // in the next step.
        made = framework::New<NSMenuItem>();
        made->Constructor(item);
    }
    // The separator branch does not pass through Constructor(item), so the link is set here for
    // both branches.
    made->fromFWMenuItem = item;
    return made;
}

framework::Ref<NSMenuItem> NSMenuItem::CreateSeparatorItem() {
    // The class method returns an object the caller does not own, hence false where the allocated
    // items above pass true.
    return framework::New<NSMenuItem>(objc::send<objc::Id>(NSClassFromString("NSMenuItem"), "separatorItem"), false);
}

// An item under a hidden parent answers true here even though its own Hidden() may be false.
bool NSMenuItem::IsHiddenOrHasHiddenAncestor() { return flag("isHiddenOrHasHiddenAncestor"); }

framework::Ref<NSMenuItem> NSMenuItem::ParentItem() {
    return WrapUnowned<NSMenuItem>(objc::send<objc::Id>(Operator_Convert(), "parentItem"));
}

void NSMenuItem::SetAction(const framework::String& name) { Action(name); }

void NSMenuItem::SetTarget(objc::Id target) { Target(target); }

framework::String NSMenuItem::Action() const {
    objc::Sel action = objc::send<objc::Sel>(Operator_Convert(), "action");
    // An item without an action has a null selector, which gives an empty string instead of a name
    // lookup.
    return action ? framework::String(objc::selectorName(action)) : framework::String();
}

// Nothing here checks that a target implements the named method.
void NSMenuItem::Action(const framework::String& name) { objc::send(Operator_Convert(), "setAction:", selectorOf(name)); }

bool NSMenuItem::Alternate() const { return flag("isAlternate"); }
void NSMenuItem::Alternate(bool value) { objc::send(Operator_Convert(), "setAlternate:", ToBOOL(value)); }
bool NSMenuItem::Enabled() const { return flag("isEnabled"); }
void NSMenuItem::Enabled(bool value) { objc::send(Operator_Convert(), "setEnabled:", ToBOOL(value)); }
bool NSMenuItem::HasSubmenu() const { return flag("hasSubmenu"); }
bool NSMenuItem::Hidden() const { return flag("isHidden"); }
void NSMenuItem::Hidden(bool value) { objc::send(Operator_Convert(), "setHidden:", ToBOOL(value)); }
bool NSMenuItem::Highlighted() const { return flag("isHighlighted"); }

framework::Ref<NSImage> NSMenuItem::Image() const { return image("image"); }

void NSMenuItem::Image(const framework::Ref<NSImage>& image) {
    // With no native image nothing is sent, so the present image stays. The state images differ:
    // there a wrapper of nil is sent on and clears the image.
    if (objc::Id native = NativeOf(image.get())) objc::send(Operator_Convert(), "setImage:", native);
}

int32_t NSMenuItem::IndentationLevel() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "indentationLevel"));
}
void NSMenuItem::IndentationLevel(int32_t level) {
    // The native range is 0 to 15: a level of 20 is stored as 15, and a negative level raises a
    // native exception.
    objc::send(Operator_Convert(), "setIndentationLevel:", objc::NSInteger{level});
}

framework::String NSMenuItem::KeyEquivalent() const { return text("keyEquivalent"); }
void NSMenuItem::KeyEquivalent(const framework::String& key) { text("setKeyEquivalent:", key); }

int32_t NSMenuItem::KeyEquivalentModifierMask() const {
    return static_cast<int32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "keyEquivalentModifierMask"));
}
void NSMenuItem::KeyEquivalentModifierMask(int32_t mask) {
    // Going through uint32_t stops a set top bit from spreading into the upper half of a 64-bit
    // value: -2147483648 becomes 0x80000000, not 0xFFFFFFFF80000000.
    objc::send(Operator_Convert(), "setKeyEquivalentModifierMask:",
               static_cast<objc::NSUInteger>(static_cast<uint32_t>(mask)));
}

framework::Ref<NSMenu> NSMenuItem::Menu() const {
    // A wrapper around an existing menu raises no events, so handlers belong on the NSMenu that
    // created the menu.
    return WrapUnowned<NSMenu>(objc::send<objc::Id>(Operator_Convert(), "menu"));
}

framework::Ref<NSImage> NSMenuItem::MixedStateImage() const { return image("mixedStateImage"); }
void NSMenuItem::MixedStateImage(const framework::Ref<NSImage>& image) { stateImage("setMixedStateImage:", image); }
framework::Ref<NSImage> NSMenuItem::OffStateImage() const { return image("offStateImage"); }
void NSMenuItem::OffStateImage(const framework::Ref<NSImage>& image) { stateImage("setOffStateImage:", image); }
framework::Ref<NSImage> NSMenuItem::OnStateImage() const { return image("onStateImage"); }
void NSMenuItem::OnStateImage(const framework::Ref<NSImage>& image) { stateImage("setOnStateImage:", image); }

objc::Id NSMenuItem::RepresentedObject() const { return objc::send<objc::Id>(Operator_Convert(), "representedObject"); }
// The native item retains this object, unlike its target.
void NSMenuItem::RepresentedObject(objc::Id object) { objc::send(Operator_Convert(), "setRepresentedObject:", object); }

bool NSMenuItem::Separator() const { return flag("isSeparatorItem"); }

NSMenuItem::NSCellStateValue NSMenuItem::State() const {
    // The enumerators have the native values -1, 0 and 1, so the number passes both ways without a
    // table.
    return static_cast<NSCellStateValue>(objc::send<objc::NSInteger>(Operator_Convert(), "state"));
}
void NSMenuItem::State(NSCellStateValue state) {
    objc::send(Operator_Convert(), "setState:", objc::NSInteger{state});
}

framework::Ref<NSMenu> NSMenuItem::Submenu() const {
    return WrapUnowned<NSMenu>(objc::send<objc::Id>(Operator_Convert(), "submenu"));
}
void NSMenuItem::Submenu(const framework::Ref<NSMenu>& submenu) {
    // A nil submenu raises before the message is sent, so the item keeps the submenu it had.
    objc::send(Operator_Convert(), "setSubmenu:", RequiredNativeOf(submenu.get(), "submenu"));
}

// Tags set through this class come back unchanged. A wider tag set by native code keeps only its
// low 32 bits: 4294967297 reads as 1.
int32_t NSMenuItem::Tag() const { return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "tag")); }
void NSMenuItem::Tag(int32_t tag) { objc::send(Operator_Convert(), "setTag:", objc::NSInteger{tag}); }

objc::Id NSMenuItem::Target() const { return objc::send<objc::Id>(Operator_Convert(), "target"); }
// The native item does not retain its target, so the caller must keep that object alive while the
// item can still send its action.
void NSMenuItem::Target(objc::Id target) { objc::send(Operator_Convert(), "setTarget:", target); }

framework::String NSMenuItem::Title() const { return text("title"); }
void NSMenuItem::Title(const framework::String& title) { text("setTitle:", title); }
framework::String NSMenuItem::ToolTip() const { return text("toolTip"); }
void NSMenuItem::ToolTip(const framework::String& tip) { text("setToolTip:", tip); }

objc::Id NSMenuItem::View() const { return objc::send<objc::Id>(Operator_Convert(), "view"); }
// An item with a view leaves the drawing to it and does not show its own title or state.
void NSMenuItem::View(objc::Id view) { objc::send(Operator_Convert(), "setView:", view); }

framework::Ref<NSImage> NSMenuItem::image(const char* getter) const {
    // The answer is wrapped even when it is nil, so a caller must test the native object inside,
    // not the Ref.
    return framework::New<NSImage>(objc::send<objc::Id>(Operator_Convert(), getter), false);
}

void NSMenuItem::stateImage(const char* setter, const framework::Ref<NSImage>& image) {
    // The name "image" goes along to identify the argument when a nil Ref is refused.
    objc::send(Operator_Convert(), setter, RequiredNativeOf(image.get(), "image"));
}

framework::String NSMenuItem::text(const char* getter) const {
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), getter));
}

// The setter must name a method that takes one string, since nothing checks the selector against
// the argument. The owner holds the native string until the message has returned.
void NSMenuItem::text(const char* setter, const framework::String& value) {
    objc::Owned native = objc::toNSString(value);
    objc::send(Operator_Convert(), setter, native.get());
}

// BOOL is a signed char on some Apple platforms and a true bool on others, so the message is sent
// with the runtime's own type and converted afterwards.
bool NSMenuItem::flag(const char* getter) const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), getter)); }

}  // namespace Cocoa
