#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native predicate. It adds nothing to the root wrapper but a type of its own for the members that
// filter with one.
class NSPredicate : public NSObject {
public:
    using NSObject::NSObject;
    NSPredicate() = default;

    framework::String ClassName() const override { return "Cocoa.NSPredicate"; }
};

}  // namespace Cocoa
