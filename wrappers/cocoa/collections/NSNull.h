#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// The native null object, which stands for an absent value inside native collections.
class NSNull : public NSObject {
public:
    using NSObject::NSObject;
    NSNull() = default;  // holds nothing; see Constructor

    using NSObject::Constructor;
    virtual void Constructor();  // the platform's one shared null object

    framework::String ClassName() const override { return "Cocoa.NSNull"; }
};

}  // namespace Cocoa
