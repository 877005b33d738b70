#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/objc/Owned.h"
#include "wrappers/cocoa/menus/ActionDelegate.h"
#include "wrappers/core/NSObject.h"

namespace CocoaToolbar {

class NSToolbarItem;

// AppKit's standard item identifiers; "" when the constant cannot be found.
framework::String NSToolbarPrintItemIdentifier();
framework::String NSToolbarShowColorsItemIdentifier();
framework::String NSToolbarShowFontsItemIdentifier();

// A native window toolbar. Made through its own constructor, it answers the toolbar's questions through
// a delegate object of the run-time class "OVNSToolbarDelegate" from its identifier lists and its
// registry of item wrappers, and passes item actions to one action handler.
class NSToolbar : public Cocoa::NSObject {
public:
    enum NSToolbarDisplayMode : int32_t {
        NSToolbarDisplayModeDefault = 0,
        NSToolbarDisplayModeIconAndLabel = 1,
        NSToolbarDisplayModeIconOnly = 2,
        NSToolbarDisplayModeLabelOnly = 3,
    };
    enum NSToolbarSizeMode : int32_t {
        NSToolbarSizeModeDefault = 0,
        NSToolbarSizeModeRegular = 1,
        NSToolbarSizeModeSmall = 2,
    };

    using NSObject::NSObject;
    // An empty identifier keeps the handler and makes no native toolbar.
    NSToolbar(const framework::String& identifier, ActionDelegate handler);
    ~NSToolbar() override;

    // Registers the item under its identifier, replacing an earlier one; nil raises NilObjectException.
    virtual void AddItem(const framework::Ref<NSToolbarItem>& item);
    // The identifier lists; reading one never assigned raises NilObjectException.
    virtual std::vector<framework::String> AllowedItems() const;
    virtual void AllowedItems(const std::vector<framework::String>& identifiers);
    virtual objc::Id ConfigurationDictionary();
    virtual bool CustomizationPaletteIsRunning();
    virtual std::vector<framework::String> DefaultItems() const;
    virtual void DefaultItems(const std::vector<framework::String>& identifiers);
    virtual framework::String Identifier();
    virtual void InsertItemWithItemIdentifierAtIndex(const framework::String& identifier, int32_t index);
    virtual bool IsOverflowed();
    // The toolbar's items, the registered wrapper standing for each registered identifier.
    virtual std::vector<framework::Ref<NSToolbarItem>> Items();
    virtual void RemoveItemAtIndex(int32_t index);
    virtual void runCustomizationPalette();
    virtual std::vector<framework::String> SelectableItems() const;
    virtual void SelectableItems(const std::vector<framework::String>& identifiers);
    virtual void SetConfigurationFromDictionary(objc::Id dictionary);  // nil raises NilObjectException
    virtual void ValidateVisibleItems();
    virtual std::vector<framework::Ref<NSToolbarItem>> VisibleItems();

    bool AllowsUserCustomization() const;
    void AllowsUserCustomization(bool value);
    bool AutosavesConfiguration() const;
    void AutosavesConfiguration(bool value);
    NSToolbarDisplayMode DisplayMode() const;
    void DisplayMode(NSToolbarDisplayMode mode);
    NSToolbarSizeMode SizeMode() const;
    void SizeMode(NSToolbarSizeMode mode);
    framework::String SelectedItemIdentifier() const;
    void SelectedItemIdentifier(const framework::String& identifier);
    bool ShowsBaselineSeparator() const;
    void ShowsBaselineSeparator(bool value);
    bool Visible() const;
    void Visible(bool value);

    framework::String ClassName() const override { return "CocoaToolbar.NSToolbar"; }

private:
    void SetDelegate();
    static objc::ClassRef DelegateClassID();
    static objc::ClassRef MakeDelegateClass(const framework::String& className, const framework::String& superclassName);
    static NSToolbar* wrapperOf(objc::Id delegate);
    framework::Ref<NSToolbarItem> registered(const framework::String& identifier) const;  // usable entry or nil
    std::vector<framework::Ref<NSToolbarItem>> itemsOf(const char* selector);

    static objc::Id DispatchToolbarItemWillBeInserted(objc::Id self, objc::Sel, objc::Id toolbar, objc::Id identifier,
                                                      objc::BOOL willBeInserted) noexcept;
    static objc::Id DispatchToolbarAllowedItemIdentifiers(objc::Id self, objc::Sel, objc::Id toolbar) noexcept;
    static objc::Id DispatchToolbarDefaultItemIdentifiers(objc::Id self, objc::Sel, objc::Id toolbar) noexcept;
    static void DispatchToolbarDidRemoveItem(objc::Id self, objc::Sel, objc::Id notification) noexcept;
    static objc::Id DispatchToolbarSelectableItemIdentifiers(objc::Id self, objc::Sel, objc::Id toolbar) noexcept;
    static void DispatchToolbarWillAddItem(objc::Id self, objc::Sel, objc::Id notification) noexcept;
    static void DispatchPrintDocument(objc::Id self, objc::Sel, objc::Id sender) noexcept;
    static void DispatchShowFont(objc::Id self, objc::Sel, objc::Id sender) noexcept;
    static void DispatchShowColor(objc::Id self, objc::Sel, objc::Id sender) noexcept;
    static objc::BOOL DispatchValidateItem(objc::Id self, objc::Sel, objc::Id item) noexcept;

    objc::Id HandleToolbarItemRequested(const framework::String& identifier, bool willBeInserted);
    void HandleAddingItem(objc::Id notification, objc::Id target);
    void HandleItemRemoved(objc::Id notification);
    void HandleItemActions(const framework::String& identifier, const framework::Ref<Cocoa::NSMenuItem>& item);
    void HandlePrintDocument();
    void HandleShowColorPanel();
    void HandleShowFontPanel();
    framework::Ref<NSToolbarItem> registerReported(objc::Id notification);

    ActionDelegate ActionHandler;
    objc::Id delegate_id = nullptr;  // owned
    objc::Owned mAllowedItems, mDefaultItems, mSelectableItems;
    std::unordered_map<std::string, framework::Ref<NSToolbarItem>> mToolbarItems;
};

}  // namespace CocoaToolbar
