#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native image representation.
class NSImageRep : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSImageRep"; }
};

}  // namespace Cocoa
