#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native document: not a responder. The factory never makes one; members that answer a document do.
class NSDocument : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSDocument"; }
};

}  // namespace Cocoa
