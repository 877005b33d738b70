#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native text list: the marker format ("{decimal}.", "{lower-alpha}", "{upper-roman}" …) and option
// bits of a list, both passed to the platform unchanged.
class NSTextList : public NSObject {
public:
    using NSObject::NSObject;
    NSTextList() = default;
    NSTextList(const framework::String& markerFormat, uint32_t options) { NSTextList::Constructor(markerFormat, options); }

    using NSObject::Constructor;
    virtual void Constructor(const framework::String& markerFormat, uint32_t options);
    // The marker text of that item, asked of the list at every call.
    virtual framework::String Marker(int32_t itemNumber) const;

    uint32_t ListOptions() const;
    framework::String MarkerFormat() const;
    int32_t StartingItemNumber() const;
    void StartingItemNumber(int32_t number);

    framework::String ClassName() const override { return "Cocoa.NSTextList"; }
};

}  // namespace Cocoa
