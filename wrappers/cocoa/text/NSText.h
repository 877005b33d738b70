#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native text object, a field editor among them.
class NSText : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSText"; }
};

}  // namespace Cocoa
