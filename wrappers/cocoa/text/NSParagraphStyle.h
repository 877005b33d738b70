#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native paragraph style, which cannot be changed. The line-break mode is the platform's value.
class NSParagraphStyle : public NSObject {
public:
    using NSObject::NSObject;
    NSParagraphStyle() = default;

    // The system's default style: a new wrapper at every call, nil when the platform has none.
    static framework::Ref<NSParagraphStyle> Default();

    virtual int32_t LineBreakMode() const;

    framework::String ClassName() const override { return "Cocoa.NSParagraphStyle"; }
};

}  // namespace Cocoa
