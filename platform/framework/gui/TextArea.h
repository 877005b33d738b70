#pragma once
#include "platform/framework/gui/RectControl.h"

namespace framework::gui {

// An editable, scrolling block of text: its handle is the scroll view, whose document view is the text
// view that holds the text.
class TextArea : public RectControl {
public:
    TextArea();

    String Text() const;
    void SetText(const String& text);
    // The text view inside the scroll view.
    objc::Id TextView() const;

    String ClassName() const override { return "TextArea"; }
};

}  // namespace framework::gui
