#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/framework/gui/RectControl.h"

namespace framework::gui {
class ActionTarget;
}

// The path control: a pop-up button that lists the components of its path, deepest first, each with
// its folder icon, then "Choose…", which asks for another folder. Picking either raises Clicked with the
// component's index (-1 for a chosen folder) and its path.
class dtPath : public framework::gui::RectControl {
public:
    static constexpr int StyleStandard = 0, StyleNavigationBar = 1, StylePopUp = 2;

    dtPath();
    ~dtPath() override;

    int Style() const { return style_; }
    void SetStyle(int style);   // every style shows as the pop-up on this toolkit
    framework::String Path() const { return path_; }
    void SetPath(const framework::String& path);
    // The components shown, deepest first: the path itself, its parent, … up to "/".
    const std::vector<framework::String>& Components() const { return components_; }

    void Open() override;
    std::function<void(dtPath&)> OpenEvent;
    std::function<void(dtPath&, int x, const framework::String& path)> Clicked;

    // Picks the pop-up's item at the index, as the user does (the last item is "Choose…").
    void Pick(int index);
    // Tests answer the folder chooser here: the folder's path, or empty for Cancel.
    static void SetChooseFolderHookForTesting(std::function<framework::String()> hook);

    framework::String ClassName() const override { return "dtPath"; }

private:
    void rebuild();
    void picked();
    framework::String chooseFolder();

    std::unique_ptr<framework::gui::ActionTarget> target_;
    int style_ = StyleStandard;
    framework::String path_;
    std::vector<framework::String> components_;
};
