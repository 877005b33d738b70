#pragma once
#include "platform/framework/gui/ToolItem.h"

namespace framework::gui {

// A toolbar button. The toggle style (2) keeps a pushed state, which the toolbar cannot show on this
// toolkit: the button shows it by putting its icon on a highlight.
class ToolButton : public ToolItem {
public:
    ToolButton();

    static constexpr int kToggleStyle = 2;
    int Style = 0;
    bool Pushed() const { return pushed_; }
    void SetPushed(bool pushed);

    String ClassName() const override { return "ToolButton"; }

protected:
    objc::Owned displayedImage() const override;

private:
    objc::Owned drawHighlight() const;

    bool pushed_ = false;
};

}  // namespace framework::gui
