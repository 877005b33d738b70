#pragma once
#include <cstdint>

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Owned.h"

namespace framework::gui {

// What a Paint event draws with: the native graphics context current while the canvas draws, and the
// size of the area it covers, in points. A picture's graphics draws instead through a Quartz context on
// the picture's pixels.
class Graphics : public Object {
public:
    Graphics(objc::Id nativeContext, int width, int height);
    // Draws on the pixels behind the Quartz context, which it takes over.
    Graphics(CoreFoundation::Owned<CGContextRef> quartzContext, int width, int height);

    // The native NSGraphicsContext (nil for a graphics that has none); the graphics holds a reference.
    objc::Id Handle() const { return context_.get(); }
    // Type 5: the Quartz context (y up), owned by the graphics; nil for other types or when there is none.
    void* Handle(int32_t type) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

    String ClassName() const override { return "Graphics"; }

private:
    static constexpr int32_t kQuartzContextHandle = 5;
    objc::Owned context_;
    CoreFoundation::Owned<CGContextRef> quartz_;
    int width_, height_;
};

}  // namespace framework::gui
