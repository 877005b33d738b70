#pragma once
#include <functional>
#include <memory>

#include "platform/framework/gui/RectControl.h"

namespace framework::gui {

class ActionTarget;
class Picture;

// A large square button that shows an icon beside its caption.
class BevelButton : public RectControl {
public:
    BevelButton();
    ~BevelButton() override;

    String Caption() const;
    void SetCaption(const String& caption);
    Ref<Picture> Icon() const { return icon_; }
    void SetIcon(Ref<Picture> icon);   // nil: the caption alone

    // The framework's placement codes, kept as given: on this toolkit the icon stands left of the
    // caption whatever they say.
    int CaptionAlign = 0, CaptionPlacement = 0, CaptionDelta = 0, IconAlign = 0, IconDX = 0, IconDY = 0;

    void Push();
    std::function<void(BevelButton&)> Action;

    String ClassName() const override { return "BevelButton"; }

private:
    std::unique_ptr<ActionTarget> target_;
    Ref<Picture> icon_;
};

}  // namespace framework::gui
