#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native text block: a run of paragraphs laid out as one box.
class NSTextBlock : public NSObject {
public:
    using NSObject::NSObject;
    NSTextBlock() = default;

    framework::String ClassName() const override { return "Cocoa.NSTextBlock"; }
};

}  // namespace Cocoa
