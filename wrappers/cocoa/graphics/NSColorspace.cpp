/*
 * Exposes AppKit's NSColorSpace as a wrapper class, mostly by sending one Objective-C message per
 * method and converting the answer. Messages to the class go to a class object that is looked up
 * once, while instance readers send to the native object that Operator_Convert gives. The named
 * spaces share one helper and differ only in the selector they hand it.
 */
#include "wrappers/cocoa/graphics/NSColorspace.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/graphics/WrappedElements.h"
#include "wrappers/core/CocoaClasses.h"

namespace Cocoa {

using framework::Ref;
using objc::Id;

// The function static is filled on the first call and kept for the life of the process, so a
// failed lookup would be kept too and not tried again.
objc::ClassRef NSColorspace::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSColorSpace");
    return cls;
}

// classMessage is the selector itself, so a misspelt name shows up only at run time. The class
// method hands out an object the caller does not own; the false says so, and the wrapper takes its
// own reference.
Ref<NSColorspace> NSColorspace::Standard(const char* classMessage) {
    // A wrapper also of nothing: callers test the space, never the reference.
    return framework::New<NSColorspace>(objc::send<Id>(ClassRef(), classMessage), false);
}

Ref<NSColorspace> NSColorspace::AdobeRGB1998ColorSpace() { return Standard("adobeRGB1998ColorSpace"); }
Ref<NSColorspace> NSColorspace::DeviceCMYKColorSpace() { return Standard("deviceCMYKColorSpace"); }
Ref<NSColorspace> NSColorspace::DeviceGrayColorSpace() { return Standard("deviceGrayColorSpace"); }
Ref<NSColorspace> NSColorspace::DeviceRGBColorSpace() { return Standard("deviceRGBColorSpace"); }
Ref<NSColorspace> NSColorspace::GenericCMYKColorSpace() { return Standard("genericCMYKColorSpace"); }
Ref<NSColorspace> NSColorspace::GenericGamma22GrayColorSpace() { return Standard("genericGamma22GrayColorSpace"); }
Ref<NSColorspace> NSColorspace::GenericGrayColorSpace() { return Standard("genericGrayColorSpace"); }
Ref<NSColorspace> NSColorspace::GenericRGBColorSpace() { return Standard("genericRGBColorSpace"); }
Ref<NSColorspace> NSColorspace::sRGBColorSpace() { return Standard("sRGBColorSpace"); }

std::vector<Ref<NSColorspace>> NSColorspace::AvailableColorSpaces(NSColorSpaceModel model) {
    // The enumeration is 32 bits wide and the native parameter is an NSInteger, so the value is
    // widened with its sign: NSUnknownColorSpaceModel arrives as -1, not as 4294967295.
    return WrappedElements<NSColorspace>(
        objc::send<Id>(ClassRef(), "availableColorSpacesWithModel:", static_cast<objc::NSInteger>(model)));
}

void* NSColorspace::CGColorSpace() const { return objc::send<void*>(Operator_Convert(), "CGColorSpace"); }

// The cast checks no range: a model the platform knows and the enumeration does not name comes
// back as its plain number, so a switch over the result needs a default.
NSColorspace::NSColorSpaceModel NSColorspace::ColorSpaceModel() const {
    // The platform's model is an enumeration: 32 bits wide.
    return static_cast<NSColorSpaceModel>(objc::send<int32_t>(Operator_Convert(), "colorSpaceModel"));
}

void* NSColorspace::ColorSyncProfile() const { return objc::send<void*>(Operator_Convert(), "colorSyncProfile"); }

Ref<NSData> NSColorspace::ICCProfileData() const {
    return WrapUnowned<NSData>(objc::send<Id>(Operator_Convert(), "ICCProfileData"));
}

framework::String NSColorspace::LocalizedName() const {
    // Retained for the length of the conversion, so the native string cannot go away before its
    // characters are read; the reference is dropped when name leaves scope.
    objc::Owned name = objc::retained(objc::send<Id>(Operator_Convert(), "localizedName"));
    return objc::toString(name.get());
}

int32_t NSColorspace::NumberOfColorComponents() const {
    // GNUstep declares the count as int.
    return objc::send<int32_t>(Operator_Convert(), "numberOfColorComponents");
}

}  // namespace Cocoa
