#pragma once
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Owned.h"

namespace framework::gui {

// What a Paint event draws with: the native graphics context current while the canvas draws, and the
// size of the area it covers, in points.
class Graphics : public Object {
public:
    Graphics(objc::Id nativeContext, int width, int height);

    // The native NSGraphicsContext (nil for a graphics that has none); the graphics holds a reference.
    objc::Id Handle() const { return context_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    String ClassName() const override { return "Graphics"; }

private:
    objc::Owned context_;
    int width_, height_;
};

}  // namespace framework::gui
