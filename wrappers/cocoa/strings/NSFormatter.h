#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native formatter, held and handed on (a control's formatter) under a class of its own name.
class NSFormatter : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSFormatter"; }
};

}  // namespace Cocoa
