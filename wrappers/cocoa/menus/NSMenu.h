/*
 * Declares the wrapper through which C++ code drives a native menu and hears back from it. Calls
 * go out through the public methods. Reports come in through the static delegate_ functions, which
 * have the C form of Objective-C methods, and reach the public event fields as wrapped menus,
 * items and events. The delegate object is the link between the two sides: wrapperOf leads from it
 * to the wrapper, and the Handle methods are the instance side of the same reports.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/framework/gui/MenuItem.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSEvent;
class NSMenuItem;

// A native menu. A menu this wrapper makes gets a delegate object of the run-time class
// "orvalisNSMenuItem", through which the menu's reports arrive as the wrapper's events; a wrapper
// around an existing menu raises none.
class NSMenu : public NSObject {
public:
    using NSObject::NSObject;
    NSMenu();
    explicit NSMenu(const framework::String& title);
    // The item's text as title, one item per child (one level deep); nil raises NilObjectException.
    explicit NSMenu(const framework::Ref<framework::gui::MenuItem>& item);
    ~NSMenu() override;

    virtual void Append(const framework::Ref<NSMenuItem>& item);  // not nil; leaves the item enabled
    virtual framework::Ref<NSMenuItem> Append(const framework::String& title, const framework::String& action,
                                              const framework::String& keyEquivalent);
    virtual void CancelTracking();
    virtual void CancelTrackingWithoutAnimation();
    virtual framework::Ref<NSMenuItem> HighlightedItem();
    // The native index lookups answer -1 when nothing matches, so check a result before passing it
    // to Item, Insert or Remove.
    virtual int32_t IndexOf(const framework::Ref<NSMenuItem>& item);
    virtual int32_t IndexOfItemWithRepresentedObject(objc::Id object);
    virtual int32_t IndexOfItemWithSubmenu(const framework::Ref<NSMenu>& submenu);
    virtual int32_t IndexOfItemWithTag(int32_t tag);
    virtual int32_t IndexOfItemWithTarget(objc::Id target, const framework::String& action);
    virtual int32_t IndexOfItemWithTitle(const framework::String& title);
    // Natively the index may run from 0 to the item count inclusive: in a menu of three items, 0
    // puts the new one first and 3 puts it last. Beyond that range the native call raises an
    // exception.
    virtual void Insert(const framework::Ref<NSMenuItem>& item, int32_t index);
    virtual framework::Ref<NSMenuItem> Insert(const framework::String& title, int32_t index,
                                              const framework::String& action, const framework::String& keyEquivalent);
    virtual framework::Ref<NSMenuItem> Item(int32_t index);
    virtual std::vector<framework::Ref<NSMenuItem>> Items();
    virtual framework::Ref<NSMenuItem> ItemWithTag(int32_t tag);
    virtual framework::Ref<NSMenuItem> ItemWithTitle(const framework::String& title);
    virtual void PerformActionForItemAtIndex(int32_t index);
    virtual bool PerformKeyEquivalent(const framework::Ref<NSEvent>& event);
    // Shows the menu at the location in the native view and answers whether an item was chosen.
    virtual bool PopUpMenuPositioningItem(const framework::Ref<NSMenuItem>& item, NSPoint location, objc::Id view);
    // Later items move down by one: removing index 1 from A, B, C leaves C at index 1. A loop that
    // removes by index should therefore run from the end.
    virtual void Remove(int32_t index);
    virtual void Remove(const framework::Ref<NSMenuItem>& item);
    virtual void RemoveAll();
    virtual void SetAutoEnable(bool value);
    virtual void SetSubmenu(const framework::Ref<NSMenu>& submenu, const framework::Ref<NSMenuItem>& item);
    virtual NSSize Size();
    virtual framework::Ref<NSMenu> Supermenu();
    virtual void Update();

    // From here on, an overload without arguments reads a property and the overload of the same
    // name with one argument writes it.
    bool AllowsContextMenuPlugIns() const;
    void AllowsContextMenuPlugIns(bool value);
    bool AutoenablesItems() const;
    // While this is on, the native menu works out the enabled state of its items itself, which
    // overrides what NSMenuItem::Enabled sets.
    void AutoenablesItems(bool value);
    int32_t Count() const;
    bool IsTornOff() const;
    float MenuBarHeight() const;
    static bool MenuBarVisible();
    static void MenuBarVisible(bool visible);
    // A native menu has a single delegate, and the events below depend on that being the object
    // made for this wrapper.
    objc::Id MenuDelegate() const;
    void MenuDelegate(objc::Id delegate);
    framework::Ref<NSFont> Font() const;
    void Font(const framework::Ref<NSFont>& font);
    float MinimumWidth() const;
    void MinimumWidth(float width);
    bool ShowsStateColumn() const;
    void ShowsStateColumn(bool value);
    void Supermenu(const framework::Ref<NSMenu>& supermenu);
    framework::String Title() const;
    void Title(const framework::String& title);

    // The events; each is raised only when set. The menu argument is a new wrapper of the same menu.
    std::function<void(NSMenu& sender, const framework::Ref<NSMenu>& menu)> DidClose;
    // In the native delegate method, target and action are addresses of slots to be filled in.
    // They arrive here as raw Id values and are not objects to send messages to.
    std::function<bool(NSMenu& sender, const framework::Ref<NSMenu>& menu, const framework::Ref<NSEvent>& event,
                       objc::Id target, objc::Id action)>
        HasKeyEquivalentForEventTargetAction;
    // The item highlighted when the menu closed.
    std::function<void(NSMenu& sender, const framework::Ref<NSMenu>& menu, const framework::Ref<NSMenuItem>& item)>
        MenuAction;
    std::function<void(NSMenu& sender, const framework::Ref<NSMenu>& menu)> NeedsUpdate;
    // Natively, a count makes the menu grow or shrink to that many items, and a negative answer
    // leaves its items as they are.
    std::function<int32_t(NSMenu& sender, const framework::Ref<NSMenu>& menu)> NumberOfItemsInMenu;
    // The native report carries a nil item when the highlight goes away without moving to another
    // item, so a handler must be ready for that case.
    std::function<void(NSMenu& sender, const framework::Ref<NSMenu>& menu, const framework::Ref<NSMenuItem>& item)>
        WillHighlightItem;
    std::function<void(NSMenu& sender, const framework::Ref<NSMenu>& menu)> WillOpen;

    framework::String ClassName() const override { return "Cocoa.NSMenu"; }

private:
    void Constructor(const framework::String& title);
    void SetDelegate();
    objc::Id GetDelegate() const;

    // Objective-C class names are unique within a process, and allocating a class under a taken
    // name yields Nil. The delegate class can therefore be made only once and has to be shared by
    // the menus.
    static objc::ClassRef DelegateClassID();
    static objc::ClassRef MakeDelegateClass(const framework::String& className, const framework::String& superclassName);
    // The result is a plain pointer with no share in the wrapper's lifetime. The delegate can
    // outlive the wrapper, so a report may come in after the wrapper has gone.
    static NSMenu* wrapperOf(objc::Id delegate);

    // The runtime passes the receiver and the selector ahead of the method's own arguments, so
    // these functions are static and their parameters must match the native signatures. Being
    // noexcept, they end the program if an exception gets out of them, rather than letting it
    // unwind through native frames.
    static objc::BOOL delegate_menuHasKeyEquivalentForEventTargetAction(objc::Id receiver, objc::Sel, objc::Id menu,
                                                                        objc::Id event, objc::Id target,
                                                                        objc::Id action) noexcept;
    static void delegate_menuWillHighlightItem(objc::Id receiver, objc::Sel, objc::Id menu, objc::Id item) noexcept;
    static void delegate_menuWillOpen(objc::Id receiver, objc::Sel, objc::Id menu) noexcept;
    static void delegate_menuDidClose(objc::Id receiver, objc::Sel, objc::Id menu) noexcept;
    static objc::NSInteger delegate_numberOfItemsInMenu(objc::Id receiver, objc::Sel, objc::Id menu) noexcept;
    static void delegate_menuNeedsUpdate(objc::Id receiver, objc::Sel, objc::Id menu) noexcept;

    void HandleDidClose(const framework::Ref<NSMenu>& menu);
    bool HandleHasKeyEquivalentForEventTargetAction(const framework::Ref<NSMenu>& menu,
                                                    const framework::Ref<NSEvent>& event, objc::Id target,
                                                    objc::Id action);
    void HandleNeedsUpdate(const framework::Ref<NSMenu>& menu);
    int32_t HandleNumberOfItemsInMenu(const framework::Ref<NSMenu>& menu);
    void HandleWillHighlightItem(const framework::Ref<NSMenu>& menu, const framework::Ref<NSMenuItem>& item);
    void HandleWillOpen(const framework::Ref<NSMenu>& menu);

    // The native close report names the menu alone, so the item that MenuAction passes on has to
    // be kept here.
    framework::Ref<NSMenuItem> SelectedMenuItem;
    objc::Id delegate_ = nullptr;  // never released: the menu may outlive this wrapper and call it
};

}  // namespace Cocoa
