/*
 * Picks the image a tool button shows: the one ToolItem supplies, or a highlighted copy while the
 * button is pushed and has an icon. The choice depends on pushed_, so SetPushed stores the state
 * before it calls showImage.
 */
#include "platform/framework/gui/ToolButton.h"

#include "platform/framework/gui/Geometry.h"
#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/Picture.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {
constexpr objc::NSUInteger kCompositeSourceOver = 2;
}

ToolButton::ToolButton() = default;

void ToolButton::SetPushed(bool pushed) {
    pushed_ = pushed;
    showImage();
}

objc::Owned ToolButton::displayedImage() const {
    if (!pushed_ || !Icon()) return ToolItem::displayedImage();
    return drawHighlight();
}

objc::Owned ToolButton::drawHighlight() const {
    Size size = objc::send<Size>(Icon()->Handle(), "size");
    Rect whole{{0, 0}, size};
    objc::Id allocated = objc::send<objc::Id>(native::cls("NSImage"), "alloc");
    objc::Owned highlighted(objc::send<objc::Id>(allocated, "initWithSize:", size));
    // Locking focus directs the drawing into the new image until unlockFocus. The fill comes
    // before the icon, so the color shows through the icon's transparent parts and the icon itself
    // stays unchanged.
    objc::send(highlighted.get(), "lockFocus");
    objc::send(native::color(Color::RGB(0x9c, 0xb8, 0xdc)), "set");
    objc::send(native::cls("NSBezierPath"), "fillRect:", whole);
    objc::send(Icon()->Handle(), "drawInRect:fromRect:operation:fraction:", whole, whole, kCompositeSourceOver, 1.0);
    objc::send(highlighted.get(), "unlockFocus");
    return highlighted;
}

}  // namespace framework::gui
