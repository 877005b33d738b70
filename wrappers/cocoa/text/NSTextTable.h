#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native text table: the table its cells' text blocks belong to.
class NSTextTable : public NSObject {
public:
    using NSObject::NSObject;
    NSTextTable() = default;

    framework::String ClassName() const override { return "Cocoa.NSTextTable"; }
};

}  // namespace Cocoa
