#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native error.
class NSError : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSError"; }
};

}  // namespace Cocoa
