/*
 * Builds a native text list from a marker format and option bits, then asks it for markers and
 * settings, converting strings and integer widths at each crossing.
 */
#include "wrappers/cocoa/text/NSTextList.h"

#include "platform/framework/NSStringBridge.h"

namespace Cocoa {

void NSTextList::Constructor(const framework::String& markerFormat, uint32_t options) {
    // The local owner keeps the converted string alive until initialisation has finished;
    // format.get() only lends the pointer.
    objc::Owned format = objc::toNSString(markerFormat);
    NSObject::Constructor(InitializeWith(Allocate("NSTextList"), "initWithMarkerFormat:options:", format.get(),
                                         static_cast<objc::NSUInteger>(options)),
                          true);
}

// The platform does the formatting: with the format "{decimal}." item 3 gives "3.".
framework::String NSTextList::Marker(int32_t itemNumber) const {
    return objc::toString(
        objc::send<objc::Id>(Operator_Convert(), "markerForItemNumber:", static_cast<objc::NSInteger>(itemNumber)));
}

uint32_t NSTextList::ListOptions() const {
    return static_cast<uint32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "listOptions"));
}

framework::String NSTextList::MarkerFormat() const {
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), "markerFormat"));
}

int32_t NSTextList::StartingItemNumber() const {
    // NSInteger is 64 bits wide on 64-bit systems, so a start beyond the int32_t range would not
    // survive this cast.
    return static_cast<int32_t>(objc::send<objc::NSInteger>(Operator_Convert(), "startingItemNumber"));
}

void NSTextList::StartingItemNumber(int32_t number) {
    objc::send(Operator_Convert(), "setStartingItemNumber:", static_cast<objc::NSInteger>(number));
}

}  // namespace Cocoa
