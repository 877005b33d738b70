#pragma once
#include "platform/framework/Date.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native date: one instant.
class NSDate : public NSObject {
public:
    using NSObject::NSObject;
    NSDate() = default;
    // The same instant as the framework date; NilObjectException for nil.
    explicit NSDate(const framework::Ref<framework::Date>& date);

    framework::String ClassName() const override { return "Cocoa.NSDate"; }
};

}  // namespace Cocoa
