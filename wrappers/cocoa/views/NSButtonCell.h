#pragma once
#include "wrappers/cocoa/views/NSActionCell.h"

namespace Cocoa {

// A native button cell.
class NSButtonCell : public NSActionCell {
public:
    using NSActionCell::NSActionCell;

    framework::String ClassName() const override { return "Cocoa.NSButtonCell"; }
};

}  // namespace Cocoa
