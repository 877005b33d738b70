#pragma once
#include <functional>
#include <vector>

#include "platform/framework/gui/Control.h"
#include "platform/objc/Owned.h"

namespace framework::gui {

class ToolItem;

// A window's toolbar: a native toolbar fed by a delegate we own, showing its items with icon and
// caption. Pressing an item raises Action with it; pressing a toggle-style button first makes it the one
// pushed button of its toolbar.
class Toolbar : public Control {
public:
    Toolbar();
    ~Toolbar() override;

    objc::Id Handle() const override { return toolbar_.get(); }

    void Append(const Ref<ToolItem>& item);
    int Count() const { return static_cast<int>(items_.size()); }
    Ref<ToolItem> Item(int index) const;   // raises OutOfBoundsException
    bool Visible = true, Enabled = true;

    void Press(ToolItem& item);
    std::function<void(Toolbar&, ToolItem&)> Action;

    // What the native delegate answers.
    objc::Id ItemIdentifiers() const;
    objc::Id NativeItem(objc::Id identifier) const;

    String ClassName() const override { return "Toolbar"; }

private:
    objc::Owned toolbar_;
    objc::Owned delegate_;
    std::vector<Ref<ToolItem>> items_;
};

}  // namespace framework::gui
