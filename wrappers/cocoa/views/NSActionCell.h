#pragma once
#include "wrappers/cocoa/views/NSCell.h"

namespace Cocoa {

// A native action cell.
class NSActionCell : public NSCell {
public:
    using NSCell::NSCell;

    framework::String ClassName() const override { return "Cocoa.NSActionCell"; }
};

}  // namespace Cocoa
