/*
 * Wraps colour spaces that Quartz creates, found by name or made as device RGB, in objects that
 * take over the count each creation hands out. The generic spaces go through the lookup by name,
 * so they too can come back nil.
 */
#include "wrappers/coregraphics/CGColorSpace.h"

#include "platform/corefoundation/StringBridge.h"
#include "wrappers/coregraphics/QuartzFunction.h"

namespace CoreGraphics {

framework::Ref<CGColorSpace> CGColorSpace::CreateWithName(const framework::String& name) {
    auto create = QuartzFunction<decltype(::CGColorSpaceCreateWithName)>("CGColorSpaceCreateWithName");
    framework::CFStringRef text(name);
    // The converted text has to stay alive until this call returns, because Quartz reads the name
    // from it.
    CGColorSpaceRef space = create(text);
    return space ? framework::New<CGColorSpace>(space, true) : nullptr;
}

framework::Ref<CGColorSpace> CGColorSpace::DeviceRGB() {
    // There is no null test here, unlike in CreateWithName: a failed creation would give a wrapper
    // without a reference, not nil.
    return framework::New<CGColorSpace>(::CGColorSpaceCreateDeviceRGB(), true);
}

framework::Ref<CGColorSpace> CGColorSpace::GenericGray() { return CreateWithName("kCGColorSpaceGenericGray"); }

framework::Ref<CGColorSpace> CGColorSpace::GenericRGB() { return CreateWithName("kCGColorSpaceGenericRGB"); }

int32_t CGColorSpace::ComponentCount() const {
    if (IsNULL()) return 0;
    auto count = QuartzFunction<decltype(::CGColorSpaceGetNumberOfComponents)>("CGColorSpaceGetNumberOfComponents");
    return static_cast<int32_t>(count(ref()));
}

CFTypeID CGColorSpace::ClassID() {
    static const CFTypeID id = ::CGColorSpaceGetTypeID();
    return id;
}

}  // namespace CoreGraphics
