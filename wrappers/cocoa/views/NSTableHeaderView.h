#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native table header view; none of the view members apply to it.
class NSTableHeaderView : public NSObject {
public:
    using NSObject::NSObject;
    NSTableHeaderView();

    framework::String ClassName() const override { return "Cocoa.NSTableHeaderView"; }
};

}  // namespace Cocoa
