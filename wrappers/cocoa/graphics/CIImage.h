#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A Core Image image, handed between wrappers without members of its own.
class CIImage : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.CIImage"; }
};

}  // namespace Cocoa
