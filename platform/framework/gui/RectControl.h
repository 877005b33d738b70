#pragma once
#include "platform/framework/gui/Control.h"
#include "platform/framework/gui/Geometry.h"
#include "platform/objc/Owned.h"

namespace framework::gui {

class PagePanel;

// A control that occupies a rectangle of its window: one native view it owns. Positions are in points
// from the window content's top-left corner, also for a control that sits on a page.
class RectControl : public Control {
public:
    explicit RectControl(objc::Owned view);
    ~RectControl() override;

    objc::Id Handle() const override { return view_.get(); }
    // The view the control puts into its parent (a scroll view around a list, the view itself otherwise).
    virtual objc::Id OuterView() const { return view_.get(); }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);

    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    const String& HelpTag() const { return helpTag_; }
    void SetHelpTag(const String& tag);
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index) { tabIndex_ = index; }
    // Whether Tab movement between the window's controls stops at this one.
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool stop) { tabStop_ = stop; }
    // Gives the control the keyboard focus of its window; outside a window raises NilObjectException.
    virtual void SetFocus();
    // The window that finally holds the control, also where it sits on a page (nil outside a window).
    gui::Window* TrueWindow() const { return Window(); }

    // The page panel and page the control sits on (nil and -1 for one placed on the window itself).
    PagePanel* Parent() const { return parent_; }
    int PanelIndex() const { return panelIndex_; }
    // Enabled on the screen: its own setting and that of the panel it sits on.
    bool EffectiveEnabled() const;
    // Shows the effective enabled state on the native view.
    virtual void ApplyEnabled();

    String ClassName() const override { return "RectControl"; }

private:
    friend class gui::Window;
    void applyFrame();

    objc::Owned view_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool enabled_ = true, visible_ = true;
    String helpTag_;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    PagePanel* parent_ = nullptr;
    int panelIndex_ = -1;
};

}  // namespace framework::gui
