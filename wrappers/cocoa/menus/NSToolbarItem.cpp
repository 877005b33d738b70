/*
 * Wraps a native toolbar item, turning property calls into Objective-C messages and converting
 * strings, flags and numbers on the way. Nearly everything is stored in the native item, so
 * several wrappers of one item agree on it. The enabled flag is the exception: it belongs to the
 * wrapper, and the toolbar's delegate reads it from the wrapper registered for the identifier.
 */
#include "wrappers/cocoa/menus/NSToolbarItem.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/menus/NSToolbar.h"

namespace CocoaToolbar {

using Cocoa::FromBOOL;
using Cocoa::ToBOOL;

// The qualified call names this class's version outright; an override in a derived class does not
// run from here.
NSToolbarItem::NSToolbarItem(const framework::String& identifier) { NSToolbarItem::Constructor(identifier); }

void NSToolbarItem::Constructor(const framework::String& identifier) {
    objc::Owned text = objc::toNSString(identifier);
    NSObject::Constructor(InitializeWith(Allocate("NSToolbarItem"), "initWithItemIdentifier:", text.get()), true);
}

void NSToolbarItem::Enabled(bool value) {
    // The flag has to change before Validate, because validation can come back through the
    // toolbar's delegate, which answers from this very flag. In the other order it would report
    // the old value.
    mEnabled = value;
    Validate();
}

framework::Ref<Cocoa::NSImage> NSToolbarItem::Image() const {
    return framework::New<Cocoa::NSImage>(objc::send<objc::Id>(Operator_Convert(), "image"), false);
}

void NSToolbarItem::Image(const framework::Ref<Cocoa::NSImage>& image) {
    objc::send(Operator_Convert(), "setImage:", Cocoa::RequiredNativeOf(image.get(), "image"));
}

bool NSToolbarItem::IsVisible() {
    objc::Id toolbar = ItemToolbar();
    if (!toolbar) return false;
    framework::String identifier = ItemIdentifier();
    // The temporary toolbar wrapper has no delegate of its own, so destroying it leaves the real
    // toolbar's delegate in place. Its registry is empty too, so the visible items come back as
    // new wrappers, and the match has to be made by identifier and not by pointer.
    for (const auto& item : framework::New<NSToolbar>(toolbar, false)->VisibleItems())
        if (item->ItemIdentifier() == identifier) return true;
    return false;
}

framework::String NSToolbarItem::ItemLabel() const { return text("label"); }
void NSToolbarItem::ItemLabel(const framework::String& label) { text("setLabel:", label); }
objc::Id NSToolbarItem::ItemToolbar() const { return objc::send<objc::Id>(Operator_Convert(), "toolbar"); }
void NSToolbarItem::Validate() { objc::send(Operator_Convert(), "validate"); }

objc::Sel NSToolbarItem::Action() const { return objc::send<objc::Sel>(Operator_Convert(), "action"); }
void NSToolbarItem::Action(objc::Sel action) { objc::send(Operator_Convert(), "setAction:", action); }
bool NSToolbarItem::Autovalidates() const { return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "autovalidates")); }
void NSToolbarItem::Autovalidates(bool value) { objc::send(Operator_Convert(), "setAutovalidates:", ToBOOL(value)); }
framework::String NSToolbarItem::ItemIdentifier() const { return text("itemIdentifier"); }
Cocoa::NSSize NSToolbarItem::MaxSize() const { return objc::send<Cocoa::NSSize>(Operator_Convert(), "maxSize"); }
void NSToolbarItem::MaxSize(Cocoa::NSSize size) { objc::send(Operator_Convert(), "setMaxSize:", size); }
objc::Id NSToolbarItem::MenuFormRepresentation() const {
    return objc::send<objc::Id>(Operator_Convert(), "menuFormRepresentation");
}
void NSToolbarItem::MenuFormRepresentation(objc::Id item) {
    objc::send(Operator_Convert(), "setMenuFormRepresentation:", item);
}
Cocoa::NSSize NSToolbarItem::MinSize() const { return objc::send<Cocoa::NSSize>(Operator_Convert(), "minSize"); }
void NSToolbarItem::MinSize(Cocoa::NSSize size) { objc::send(Operator_Convert(), "setMinSize:", size); }
framework::String NSToolbarItem::PaletteLabel() const { return text("paletteLabel"); }
void NSToolbarItem::PaletteLabel(const framework::String& label) { text("setPaletteLabel:", label); }
// The native tag is an NSInteger; one set through the setter below began as 32 bits, so narrowing
// it gives the same number back.
int32_t NSToolbarItem::Tag() const { return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "tag")); }
void NSToolbarItem::Tag(int32_t tag) { objc::send(Operator_Convert(), "setTag:", objc::NSInteger{tag}); }
objc::Id NSToolbarItem::Target() const { return objc::send<objc::Id>(Operator_Convert(), "target"); }
void NSToolbarItem::Target(objc::Id target) { objc::send(Operator_Convert(), "setTarget:", target); }
framework::String NSToolbarItem::ToolTip() const { return text("toolTip"); }
void NSToolbarItem::ToolTip(const framework::String& tip) { text("setToolTip:", tip); }
objc::Id NSToolbarItem::View() const { return objc::send<objc::Id>(Operator_Convert(), "view"); }
void NSToolbarItem::View(objc::Id view) { objc::send(Operator_Convert(), "setView:", view); }

NSToolbarItem::NSToolbarItemVisibilityPriority NSToolbarItem::VisibilityPriority() const {
    return static_cast<NSToolbarItemVisibilityPriority>(objc::send<objc::NSInteger>(Operator_Convert(), "visibilityPriority"));
}

void NSToolbarItem::VisibilityPriority(NSToolbarItemVisibilityPriority priority) {
    // Sent as a signed integer because priorities can be negative: Low is -1000.
    objc::send(Operator_Convert(), "setVisibilityPriority:", objc::NSInteger{priority});
}

// The selector must be one that answers a string object, as the result is converted without a
// check of its type.
framework::String NSToolbarItem::text(const char* getter) const {
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), getter));
}

// The converted string is held in a local so that it lives until the message has returned.
void NSToolbarItem::text(const char* setter, const framework::String& value) {
    objc::Owned native = objc::toNSString(value);
    objc::send(Operator_Convert(), setter, native.get());
}

}  // namespace CocoaToolbar
