#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Owned.h"

namespace framework::gui {

class ActionTarget;

// A menu item: a native menu item, with a sub-menu once it has children. "&" in its text marks the
// access letter; the text "-" makes it a separator. Items named like the standard Edit items (EditCut,
// EditCopy, …) send the standard actions to whatever has the keyboard focus.
class MenuItem : public Object {
public:
    MenuItem();
    ~MenuItem() override;

    objc::Id Handle() const { return item_.get(); }
    // The native menu of its children, made on first use.
    objc::Id MenuHandle();

    String Name;
    String Text() const { return text_; }
    void SetText(const String& text);
    // The text the native item shows, without the access-letter marks.
    String Title() const;
    // The access letter ("&F" in "&File"), empty when none.
    String AccessKey() const { return accessKey_; }
    // "Cmd+Q"-style; Cmd is the platform's command key (Ctrl here). Empty: no key.
    String KeyboardShortcut() const { return shortcut_; }
    void SetKeyboardShortcut(const String& shortcut);
    bool AutoEnable = true;
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool IsSeparator() const { return text_ == String("-"); }

    void Append(const Ref<MenuItem>& child);
    int Count() const { return static_cast<int>(children_.size()); }
    Ref<MenuItem> Item(int index) const;               // raises OutOfBoundsException
    Ref<MenuItem> Child(const String& name) const;     // a direct child, nil when none
    Ref<MenuItem> FindItem(const String& name) const;  // at any depth, nil when none

    // Raised when the user chooses the item.
    std::function<void(MenuItem&)> Action;
    virtual void Choose();

    String ClassName() const override { return "MenuItem"; }

private:
    void wire();

    objc::Owned item_;
    objc::Owned menu_;
    std::unique_ptr<ActionTarget> target_;
    std::vector<Ref<MenuItem>> children_;
    String text_, accessKey_, shortcut_;
    bool visible_ = true;
};

}  // namespace framework::gui
