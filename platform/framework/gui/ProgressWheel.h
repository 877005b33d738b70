#pragma once
#include "platform/framework/gui/RectControl.h"

namespace framework::gui {

// A spinning indicator that turns while it is visible.
class ProgressWheel : public RectControl {
public:
    ProgressWheel();
    ~ProgressWheel() override;
    void SetVisible(bool visible) override;
    String ClassName() const override { return "ProgressWheel"; }
};

}  // namespace framework::gui
