/*
 * Wraps one native NSToolbarItem. A click reaches the ActionTarget, which calls Press on the
 * toolbar that holds the item, or does nothing while toolbar_ is null. The setters keep their own
 * copy of each value and pass it to the native item, so the getters answer without asking it.
 */
#include "platform/framework/gui/ToolItem.h"

#include <string>

#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/Picture.h"
#include "platform/framework/gui/Toolbar.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {
// The counter is shared by all items and goes up before use, so the first is CorvaneToolItem1; a
// toolbar finds its items by these names, so no two may match.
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

// An item's target is not retained, and the native item may outlive this object, so the link is
// cut before target_ is destroyed.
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

// GNUstep sizes the image an item shows: the item shows a copy, so that the picture keeps its own size.
objc::Owned ToolItem::displayedImage() const {
    return objc::Owned(icon_ ? objc::send<objc::Id>(icon_->Handle(), "copy") : nullptr);
}

// displayedImage is virtual, so a subclass can change what is shown while icon_ stays the same.
void ToolItem::showImage() { objc::send(item_.get(), "setImage:", displayedImage().get()); }

}  // namespace framework::gui
