#pragma once
#include <cstdint>

#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {
class NSImage;
}

namespace CocoaToolbar {

// A native toolbar item. Whether it is enabled lives in the wrapper: the toolbar's delegate answers
// the item's validation from the wrapper it keeps for the identifier.
class NSToolbarItem : public Cocoa::NSObject {
public:
    enum NSToolbarItemVisibilityPriority : int32_t {
        NSToolbarItemVisibilityPriorityStandard = 0,
        NSToolbarItemVisibilityPriorityLow = -1000,
        NSToolbarItemVisibilityPriorityHigh = 1000,
        NSToolbarItemVisibilityPriorityUser = 2000,
    };

    using NSObject::NSObject;
    NSToolbarItem() = default;
    explicit NSToolbarItem(const framework::String& identifier);
    virtual void Constructor(const framework::String& identifier);
    using NSObject::Constructor;

    virtual bool Enabled() const { return mEnabled; }
    virtual void Enabled(bool value);  // and validates the item at once
    virtual framework::Ref<Cocoa::NSImage> Image() const;  // always a wrapper, of nil when there is none
    virtual void Image(const framework::Ref<Cocoa::NSImage>& image);  // nil raises NilObjectException
    // Whether the item's identifier is among its toolbar's visible items.
    virtual bool IsVisible();
    virtual framework::String ItemLabel() const;
    virtual void ItemLabel(const framework::String& label);
    virtual objc::Id ItemToolbar() const;  // nil when in no toolbar
    virtual void Validate();

    objc::Sel Action() const;
    void Action(objc::Sel action);
    bool Autovalidates() const;
    void Autovalidates(bool value);
    framework::String ItemIdentifier() const;
    Cocoa::NSSize MaxSize() const;
    void MaxSize(Cocoa::NSSize size);
    objc::Id MenuFormRepresentation() const;
    void MenuFormRepresentation(objc::Id item);
    Cocoa::NSSize MinSize() const;
    void MinSize(Cocoa::NSSize size);
    framework::String PaletteLabel() const;
    void PaletteLabel(const framework::String& label);
    int32_t Tag() const;
    void Tag(int32_t tag);
    objc::Id Target() const;
    void Target(objc::Id target);
    framework::String ToolTip() const;
    void ToolTip(const framework::String& tip);
    objc::Id View() const;
    void View(objc::Id view);
    NSToolbarItemVisibilityPriority VisibilityPriority() const;
    void VisibilityPriority(NSToolbarItemVisibilityPriority priority);

    framework::String ClassName() const override { return "CocoaToolbar.NSToolbarItem"; }

private:
    framework::String text(const char* getter) const;
    void text(const char* setter, const framework::String& value);

    bool mEnabled = true;
};

}  // namespace CocoaToolbar
