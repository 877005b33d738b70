#include "platform/framework/gui/Graphics.h"

namespace framework::gui {

Graphics::Graphics(objc::Id nativeContext, int width, int height)
    : context_(objc::retained(nativeContext)), width_(width), height_(height) {}

}  // namespace framework::gui
