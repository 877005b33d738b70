#pragma once
#include "platform/framework/Color.h"
#include "platform/framework/gui/RectControl.h"

namespace framework::gui {

// A line or block of text the user cannot edit.
class Label : public RectControl {
public:
    Label();

    String Text() const;
    void SetText(const String& text);
    Color TextColor() const { return textColor_; }
    void SetTextColor(const Color& color);
    double TextSize() const { return textSize_; }
    void SetTextSize(double points);   // 0: the system's size
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    void SetTransparent(bool transparent);
    void SetMultiline(bool multiline);

    String ClassName() const override { return "Label"; }

private:
    void applyFont();

    Color textColor_;
    double textSize_ = 0;
    bool bold_ = false;
};

}  // namespace framework::gui
