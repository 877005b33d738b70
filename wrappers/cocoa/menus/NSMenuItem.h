#pragma once
#include <cstdint>

#include "platform/framework/gui/MenuItem.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSImage;
class NSMenu;

// A native menu item: title, key equivalent, state and its images, target and action, submenu and flags.
// Items can be made from a framework menu item, whose link the wrapper keeps.
class NSMenuItem : public NSObject {
public:
    enum NSCellStateValue : int32_t { NSMixedState = -1, NSOffState = 0, NSOnState = 1 };

    using NSObject::NSObject;
    NSMenuItem() = default;
    NSMenuItem(const framework::String& title, const framework::String& action, const framework::String& keyEquivalent);
    NSMenuItem(const framework::String& title, int32_t tag);

    virtual void Constructor(const framework::String& title, const framework::String& action,
                             const framework::String& keyEquivalent);
    virtual void Constructor(const framework::String& title, int32_t tag);
    using NSObject::Constructor;

    // Nil for nil; the text "-" gives a separator.
    static framework::Ref<NSMenuItem> CreateFromMenuItem(const framework::Ref<framework::gui::MenuItem>& item);
    static framework::Ref<NSMenuItem> CreateSeparatorItem();

    virtual bool IsHiddenOrHasHiddenAncestor();
    virtual framework::Ref<NSMenuItem> ParentItem();
    virtual void SetAction(const framework::String& name);
    virtual void SetTarget(objc::Id target);

    framework::String Action() const;
    void Action(const framework::String& name);
    bool Alternate() const;
    void Alternate(bool value);
    bool Enabled() const;
    void Enabled(bool value);
    bool HasSubmenu() const;
    bool Hidden() const;
    void Hidden(bool value);
    bool Highlighted() const;
    framework::Ref<NSImage> Image() const;  // always a wrapper, of nil when there is no image
    void Image(const framework::Ref<NSImage>& image);  // nil or a wrapper of nil changes nothing
    int32_t IndentationLevel() const;
    void IndentationLevel(int32_t level);
    framework::String KeyEquivalent() const;
    void KeyEquivalent(const framework::String& key);
    int32_t KeyEquivalentModifierMask() const;
    void KeyEquivalentModifierMask(int32_t mask);
    framework::Ref<NSMenu> Menu() const;
    // The state images: a nil value raises NilObjectException, a wrapper of nil clears the image.
    framework::Ref<NSImage> MixedStateImage() const;
    void MixedStateImage(const framework::Ref<NSImage>& image);
    framework::Ref<NSImage> OffStateImage() const;
    void OffStateImage(const framework::Ref<NSImage>& image);
    framework::Ref<NSImage> OnStateImage() const;
    void OnStateImage(const framework::Ref<NSImage>& image);
    objc::Id RepresentedObject() const;
    void RepresentedObject(objc::Id object);
    bool Separator() const;
    NSCellStateValue State() const;
    void State(NSCellStateValue state);
    framework::Ref<NSMenu> Submenu() const;
    void Submenu(const framework::Ref<NSMenu>& submenu);  // nil raises NilObjectException
    int32_t Tag() const;
    void Tag(int32_t tag);
    objc::Id Target() const;
    void Target(objc::Id target);
    framework::String Title() const;
    void Title(const framework::String& title);
    framework::String ToolTip() const;
    void ToolTip(const framework::String& tip);
    objc::Id View() const;
    void View(objc::Id view);

    // The framework menu item this one was made from; nil for items made otherwise.
    framework::Ref<framework::gui::MenuItem> fromFWMenuItem;

    framework::String ClassName() const override { return "Cocoa.NSMenuItem"; }

private:
    // Title from the item's text, tag 0; CreateFromMenuItem is the one public road to it.
    void Constructor(const framework::Ref<framework::gui::MenuItem>& item);

    framework::Ref<NSImage> image(const char* getter) const;
    void stateImage(const char* setter, const framework::Ref<NSImage>& image);
    framework::String text(const char* getter) const;
    void text(const char* setter, const framework::String& value);
    bool flag(const char* getter) const;
};

}  // namespace Cocoa
