#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native responder, the base of windows and views.
class NSResponder : public NSObject {
public:
    using NSObject::NSObject;

    framework::String ClassName() const override { return "Cocoa.NSResponder"; }
};

}  // namespace Cocoa
