#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "wrappers/cocoa/views/NSControl.h"

namespace Cocoa {

class NSMenuItem;
class NSNotification;
class NSText;

// A native search field on a framework window. Its editing, Tab movement and chosen menu items arrive
// through a delegate object of the run-time class "orvalisNSSearchFieldDelegate" that each field gets
// when it opens; its search menu lives in the field as a template, rebuilt at each change. Every
// property is read from and written to the field or its cell.
class NSSearchField : public NSControl {
public:
    NSSearchField() = default;
    NSSearchField(int32_t x, int32_t y, int32_t width, int32_t height);
    NSSearchField(objc::Id field, bool hasOwnership) : NSControl(field, hasOwnership) {}

    bool FocusRing() const;
    void FocusRing(bool value);
    int32_t MaxRecentSearches() const;
    void MaxRecentSearches(int32_t value);
    framework::String PlaceholderText() const;
    void PlaceholderText(const framework::String& value);
    virtual framework::String RecentsAutosaveName() const;
    virtual void RecentsAutosaveName(const framework::String& value);
    virtual std::vector<framework::String> RecentSearches() const;
    virtual void RecentSearches(const std::vector<framework::String>& value);
    bool SendSearchStringImmediately() const;
    void SendSearchStringImmediately(bool value);
    bool SendWholeSearchString() const;
    void SendWholeSearchString(bool value);
    bool ShowMenu() const;
    void ShowMenu(bool value);
    // Whether the search menu holds the recent-searches section; writing puts it at the head or takes it out.
    virtual bool ShowRecentSearches() const;
    virtual void ShowRecentSearches(bool value);

    // A custom item of the search menu: choosing it raises MenuAction.
    virtual void AddMenuItem(const framework::String& title);
    virtual void AddMenuSeparator();
    // Starts the action of the field's search button.
    virtual void Search();
    virtual void SelectAll();
    // Makes the field its window's first responder; outside a window raises NilObjectException.
    void SetFocus() override;

    // The events; each is raised only when set. True from EditCancel keeps editing, from EditPrevent
    // refuses to begin.
    std::function<bool(NSSearchField&, const framework::Ref<NSText>& editor)> EditCancel;
    std::function<void(NSSearchField&, const framework::Ref<NSNotification>&)> EditEnded;
    std::function<bool(NSSearchField&, const framework::Ref<NSText>& editor)> EditPrevent;
    std::function<void(NSSearchField&, const framework::Ref<NSNotification>&)> EditStarted;
    std::function<void(NSSearchField&)> GotFocus;
    std::function<void(NSSearchField&, const framework::Ref<NSMenuItem>& item)> MenuAction;
    std::function<void(NSSearchField&, const framework::Ref<NSNotification>&)> TextChanged;

    framework::String ClassName() const override { return "Cocoa.NSSearchField"; }

protected:
    void Event_GotFocus() override { SetFocus(); }
    framework::String RaiseNSClassName() override { return "NSSearchField"; }
    void RaiseOpen() override;

private:
    friend struct SearchFieldDelegate;

    bool InsertTab() { return moveFocus(1); }
    bool InsertBackTab() { return moveFocus(-1); }
    bool moveFocus(int step);
    std::vector<framework::gui::RectControl*> RectControls() const;
    static std::vector<framework::gui::RectControl*> TabList(const std::vector<framework::gui::RectControl*>& controls);

    void SetDelegate();
    objc::Id GetDelegate() const;

    std::vector<objc::Id> currentItems() const;  // borrowed from the template
    std::vector<objc::Owned> copiesOfItems() const;
    // A new template of the items; the menu holds references of its own.
    void SetMenu(const std::vector<objc::Owned>& items);
    static std::vector<objc::Owned> MakeRecentSearchesMenuItems();
    static framework::String ClearSearchesLocalizedText(const framework::String& table);
    static framework::String NoRecentSearchesLocalizedText(const framework::String& table);
    static framework::String RecentSearchesLocalizedText(const framework::String& table);
};

}  // namespace Cocoa
