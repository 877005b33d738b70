#pragma once
#include "platform/framework/gui/RectControl.h"

namespace framework::gui {

// A frame drawn around other controls, with an optional caption.
class GroupBox : public RectControl {
public:
    GroupBox();

    String Caption() const { return caption_; }
    void SetCaption(const String& caption);

    String ClassName() const override { return "GroupBox"; }

private:
    String caption_;
};

}  // namespace framework::gui
