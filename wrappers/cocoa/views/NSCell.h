#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native cell: it types the cell arguments and answers of other wrappers.
class NSCell : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSCell"; }
};

}  // namespace Cocoa
