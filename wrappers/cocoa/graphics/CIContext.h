#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A Core Image context, handed between wrappers without members of its own.
class CIContext : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.CIContext"; }
};

}  // namespace Cocoa
