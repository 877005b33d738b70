/*
 * Keeps one flipped native view for each page and shows the chosen one by hiding the others. A
 * change of page count or value ends in showValue, which derives the hidden flags from value_.
 * Enabling travels from the panel to its adopted controls, and each of those works out its own
 * effective state.
 */
#include "platform/framework/gui/PagePanel.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {
objc::Owned flippedView() {
    // Called for its side effect: makeView finds the class by name and would raise if it were not
    // registered yet.
    native::flippedViewClass();
    return native::makeView("CorvaneFlippedView", Rect{});
}
}  // namespace

PagePanel::PagePanel() : RectControl(flippedView()) {}

void PagePanel::SetPanelCount(int count) {
    while (PanelCount() < count) {
        objc::Owned page = flippedView();
        // Each page fills the panel and follows its size.
        objc::send(page.get(), "setAutoresizingMask:", objc::NSUInteger{2 | 16});
        objc::send(page.get(), "setFrame:", Rect{{0, 0}, {double(Width()), double(Height())}});
        objc::send(Handle(), "addSubview:", page.get());
        panels_.push_back(std::move(page));
    }
    while (PanelCount() > count) {
        objc::send(panels_.back().get(), "removeFromSuperview");
        panels_.pop_back();
    }
    showValue();
}

void PagePanel::SetValue(int page) {
    if (page < 0 || page >= PanelCount()) return;
    value_ = page;
    showValue();
}

void PagePanel::showValue() {
    for (int page = 0; page < PanelCount(); ++page)
        objc::send(panels_[page].get(), "setHidden:", objc::BOOL(page != value_));
}

void PagePanel::SetEnabled(bool enabled) {
    // The base call stores the panel's new setting first, because the children read it through
    // EffectiveEnabled.
    RectControl::SetEnabled(enabled);
    for (RectControl* child : children_) child->ApplyEnabled();
}

objc::Id PagePanel::PanelView(int page) const {
    if (page < 0 || page >= PanelCount()) throw OutOfBoundsException("The page panel has no such page");
    return panels_[page].get();
}

}  // namespace framework::gui
