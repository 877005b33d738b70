#pragma once
#include <functional>
#include <memory>

#include "platform/framework/gui/RectControl.h"

namespace framework::gui {

class ActionTarget;

// A push button. Its Action event runs on a click and on Push.
class PushButton : public RectControl {
public:
    PushButton();
    ~PushButton() override;

    String Caption() const;
    void SetCaption(const String& caption);
    // 0 the standard button; any other style a borderless one that reads as a link.
    int ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(int style);
    void SetTextSize(double points);

    // Runs the Action event now, as a click would; what the handler raises reaches the caller.
    void Push();
    std::function<void(PushButton&)> Action;

    String ClassName() const override { return "PushButton"; }

private:
    std::unique_ptr<ActionTarget> target_;
    int buttonStyle_ = 0;
};

}  // namespace framework::gui
