#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native pasteboard.
class NSPasteboard : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSPasteboard"; }
};

}  // namespace Cocoa
