#include "platform/framework/gui/ToolItem.h"

#include <string>

#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/Geometry.h"
#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/Picture.h"
#include "platform/framework/gui/Toolbar.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {
String nextIdentifier() {
    static int count = 0;
    return String("CorvaneToolItem" + std::to_string(++count));
}
}  // namespace

ToolItem::ToolItem()
    : target_(std::make_unique<ActionTarget>([this](objc::Id) {
          if (toolbar_) toolbar_->Press(*this);
      })),
      identifier_(nextIdentifier()) {
    objc::Id allocated = objc::send<objc::Id>(native::cls("NSToolbarItem"), "alloc");
    item_ = objc::Owned(objc::send<objc::Id>(allocated, "initWithItemIdentifier:", native::autoreleasedString(identifier_)));
    objc::send(item_.get(), "setTarget:", target_->Handle());
    objc::send(item_.get(), "setAction:", ActionTarget::Action());
}

ToolItem::~ToolItem() { objc::send(item_.get(), "setTarget:", objc::Id{nullptr}); }

void ToolItem::SetCaption(const String& caption) {
    caption_ = caption;
    objc::send(item_.get(), "setLabel:", native::autoreleasedString(caption));
    objc::send(item_.get(), "setPaletteLabel:", native::autoreleasedString(caption));
}

void ToolItem::SetHelpTag(const String& tag) {
    helpTag_ = tag;
    objc::send(item_.get(), "setToolTip:", tag.IsEmpty() ? objc::Id{nullptr} : native::autoreleasedString(tag));
}

void ToolItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    objc::send(item_.get(), "setEnabled:", objc::BOOL(enabled));
}

void ToolItem::SetIcon(Ref<Picture> icon) {
    icon_ = std::move(icon);
    showImage();
}

objc::Owned ToolItem::displayedImage() const {
    return objc::Owned(icon_ ? objc::send<objc::Id>(icon_->Handle(), "copy") : nullptr);
}

// The toolbar gives an item's image its size when it lays the item out, and not when the image changes: a
// new image takes the size of the one it replaces.
void ToolItem::showImage() {
    objc::Owned shown = displayedImage();
    objc::Id replaced = objc::send<objc::Id>(item_.get(), "image");
    if (shown.get() && replaced) objc::send(shown.get(), "setSize:", objc::send<Size>(replaced, "size"));
    objc::send(item_.get(), "setImage:", shown.get());
}

}  // namespace framework::gui
