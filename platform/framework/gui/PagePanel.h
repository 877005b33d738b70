#pragma once
#include <vector>

#include "platform/framework/gui/RectControl.h"

namespace framework::gui {

// A stack of pages of which one is shown. Controls sit on a page; disabling the panel disables every
// control on every page without touching their own settings.
class PagePanel : public RectControl {
public:
    PagePanel();

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    void SetPanelCount(int count);
    int Value() const { return value_; }
    void SetValue(int page);   // a page outside the panel's changes nothing

    void SetEnabled(bool enabled) override;

    objc::Id PanelView(int page) const;   // raises OutOfBoundsException
    void Adopt(RectControl* control) { children_.push_back(control); }

    String ClassName() const override { return "PagePanel"; }

private:
    void showValue();

    std::vector<objc::Owned> panels_;
    std::vector<RectControl*> children_;
    int value_ = 0;
};

}  // namespace framework::gui
