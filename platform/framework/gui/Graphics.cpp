/*
 * Builds a graphics on one of two contexts: a native one it retains, or a Quartz one moved in. The
 * other member stays empty, so its Handle gives nil.
 */
#include "platform/framework/gui/Graphics.h"

namespace framework::gui {

Graphics::Graphics(objc::Id nativeContext, int width, int height)
    : context_(objc::retained(nativeContext)), width_(width), height_(height) {}

Graphics::Graphics(CoreFoundation::Owned<CGContextRef> quartzContext, int width, int height)
    : quartz_(std::move(quartzContext)), width_(width), height_(height) {}

void* Graphics::Handle(int32_t type) const { return type == kQuartzContextHandle ? quartz_.get() : nullptr; }

}  // namespace framework::gui
