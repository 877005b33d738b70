/*
 * Builds axial and radial Quartz shadings from a colour space and a function. Both constructors
 * take the same steps: Usable turns away missing inputs, which leaves the object without a
 * reference, then the native shading is created with ownership and the function's wrapper is
 * stored beside it.
 */
#include "wrappers/coregraphics/CGShading.h"

#include "wrappers/coregraphics/QuartzFunction.h"

namespace CoreGraphics {

namespace {

// Dereferences the handle untested, so Usable must have passed first, as for functionOf.
CGColorSpaceRef spaceOf(const framework::Ref<CGColorSpace>& space) {
    return static_cast<CGColorSpaceRef>(const_cast<void*>(space->Reference()));
}

CGFunctionRef functionOf(const framework::Ref<CGFunction>& function) {
    return static_cast<CGFunctionRef>(const_cast<void*>(function->Reference()));
}

}  // namespace

bool CGShading::Usable(const framework::Ref<CGColorSpace>& space, const framework::Ref<CGFunction>& function) {
    // The reference is tested as well as the handle, because a CGFunction that Quartz refused to
    // create is an object without a reference.
    return space && !space->IsNULL() && function && !function->IsNULL();
}

CGShading::CGShading(const framework::Ref<CGColorSpace>& space, CGPoint start, CGPoint end,
                     const framework::Ref<CGFunction>& function, bool extendStart, bool extendEnd) {
    if (!Usable(space, function)) return;
    auto create = QuartzFunction<decltype(::CGShadingCreateAxial)>("CGShadingCreateAxial");
    Constructor(create(spaceOf(space), start, end, functionOf(function), extendStart, extendEnd), true);
    ShadingFunction = function;
}

CGShading::CGShading(const framework::Ref<CGColorSpace>& space, CGPoint start, double startRadius, CGPoint end,
                     double endRadius, const framework::Ref<CGFunction>& function, bool extendStart, bool extendEnd) {
    if (!Usable(space, function)) return;
    auto create = QuartzFunction<decltype(::CGShadingCreateRadial)>("CGShadingCreateRadial");
    Constructor(create(spaceOf(space), start, startRadius, end, endRadius, functionOf(function), extendStart, extendEnd), true);
    ShadingFunction = function;
}

CFTypeID CGShading::ClassID() {
    static const CFTypeID id = ::CGShadingGetTypeID();
    return id;
}

}  // namespace CoreGraphics
