#pragma once
#include "platform/framework/gui/RectControl.h"

namespace framework::gui {

// A check box: State 0 unticked, 1 ticked, 2 mixed; Value is "ticked".
class CheckBox : public RectControl {
public:
    CheckBox();

    String Caption() const;
    void SetCaption(const String& caption);
    int State() const;
    void SetState(int state);   // anything but 1 and 2 unticks
    bool Value() const { return State() == 1; }
    void SetValue(bool ticked) { SetState(ticked ? 1 : 0); }

    String ClassName() const override { return "CheckBox"; }
};

}  // namespace framework::gui
