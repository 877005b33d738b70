#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/coregraphics/CGColorSpace.h"
#include "wrappers/coregraphics/CGFunction.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreGraphics {

// An axial or radial Quartz shading. It keeps its function wrapper, and with it the function's blocks, alive;
// a nil space or function, or one without a reference, leaves it empty and binds nothing.
class CGShading : public CoreFoundation::CFType {
public:
    CGShading() = default;
    CGShading(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    CGShading(const framework::Ref<CGColorSpace>& space, CGPoint start, CGPoint end, const framework::Ref<CGFunction>& function,
              bool extendStart, bool extendEnd);
    CGShading(const framework::Ref<CGColorSpace>& space, CGPoint start, double startRadius, CGPoint end, double endRadius,
              const framework::Ref<CGFunction>& function, bool extendStart, bool extendEnd);

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGShading"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    static bool Usable(const framework::Ref<CGColorSpace>& space, const framework::Ref<CGFunction>& function);

    framework::Ref<CGFunction> ShadingFunction;
};

}  // namespace CoreGraphics
