#pragma once
#include <memory>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Owned.h"

namespace framework::gui {

class ActionTarget;
class Picture;
class Toolbar;

// One item of a window's toolbar: a native toolbar item with a caption, an icon and a help tag.
class ToolItem : public Object {
public:
    ToolItem();
    ~ToolItem() override;

    objc::Id Handle() const { return item_.get(); }
    String Identifier() const { return identifier_; }

    String Name;
    String Caption() const { return caption_; }
    void SetCaption(const String& caption);
    String HelpTag() const { return helpTag_; }
    void SetHelpTag(const String& tag);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    Ref<Picture> Icon() const { return icon_; }
    void SetIcon(Ref<Picture> icon);

    String ClassName() const override { return "ToolItem"; }

protected:
    // A new image for the item to show, never the picture itself: a copy of the icon, or for a pushed
    // button its icon on a highlight.
    virtual objc::Owned displayedImage() const;
    void showImage();

private:
    friend class Toolbar;
    objc::Owned item_;
    std::unique_ptr<ActionTarget> target_;
    Toolbar* toolbar_ = nullptr;
    String identifier_, caption_, helpTag_;
    bool enabled_ = true;
    Ref<Picture> icon_;
};

}  // namespace framework::gui
