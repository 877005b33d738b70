#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native attributed string: text with attributes over its ranges.
class NSAttributedString : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSAttributedString"; }
};

}  // namespace Cocoa
