#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSData;

// A native colour space (NSColorSpace). The factory passes over its class and wraps it higher up.
class NSColorspace : public NSObject {
public:
    enum NSColorSpaceModel : int32_t {
        NSUnknownColorSpaceModel = -1,
        NSGrayColorSpaceModel = 0,
        NSRGBColorSpaceModel = 1,
        NSCMYKColorSpaceModel = 2,
        NSLABColorSpaceModel = 3,
        NSDeviceNColorSpaceModel = 4
    };

    using NSObject::NSObject;

    // The standard spaces: a new wrapper on every call, of nothing when the platform has no such space.
    static framework::Ref<NSColorspace> AdobeRGB1998ColorSpace();
    static framework::Ref<NSColorspace> DeviceCMYKColorSpace();
    static framework::Ref<NSColorspace> DeviceGrayColorSpace();
    static framework::Ref<NSColorspace> DeviceRGBColorSpace();
    static framework::Ref<NSColorspace> GenericCMYKColorSpace();
    static framework::Ref<NSColorspace> GenericGamma22GrayColorSpace();
    static framework::Ref<NSColorspace> GenericGrayColorSpace();
    static framework::Ref<NSColorspace> GenericRGBColorSpace();
    static framework::Ref<NSColorspace> sRGBColorSpace();
    // The spaces the platform offers for the model, in its order; empty for none.
    static std::vector<framework::Ref<NSColorspace>> AvailableColorSpaces(NSColorSpaceModel model);

    // The Quartz colour space, borrowed: it stays the native space's, and NULL when there is none.
    void* CGColorSpace() const;
    NSColorSpaceModel ColorSpaceModel() const;
    void* ColorSyncProfile() const;  // borrowed
    framework::Ref<NSData> ICCProfileData() const;
    framework::String LocalizedName() const;
    int32_t NumberOfColorComponents() const;

    framework::String ClassName() const override { return "Cocoa.NSColorspace"; }

private:
    static objc::ClassRef ClassRef();
    static framework::Ref<NSColorspace> Standard(const char* classMessage);
};

}  // namespace Cocoa
