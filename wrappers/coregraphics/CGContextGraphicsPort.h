#pragma once
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/coregraphics/CGContext.h"

namespace CoreGraphics {

// The Quartz context behind a framework graphics object, such as a picture's: drawing through it changes
// what that object draws on. The wrapper holds its own count of the context, not of the graphics object.
class CGContextGraphicsPort : public CGContext {
public:
    // Any graphics object that answers its Quartz context as handle type 5. A nil one raises
    // NilObjectException; one without a Quartz context gives a port without a context.
    template <typename Graphics>
    explicit CGContextGraphicsPort(const framework::Ref<Graphics>& g) {
        if (!g) throw framework::NilObjectException("");
        Constructor(g->Handle(kQuartzContextHandle), false);
    }

    framework::String ClassName() const override { return "CoreGraphics.CGContextGraphicsPort"; }

private:
    static constexpr int32_t kQuartzContextHandle = 5;
    CGContextGraphicsPort() = default;
};

}  // namespace CoreGraphics
