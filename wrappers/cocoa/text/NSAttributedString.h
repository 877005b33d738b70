#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native attributed string: text with attributes over its ranges.
class NSAttributedString : public NSObject {
public:
    using NSObject::NSObject;
    NSAttributedString() = default;
    explicit NSAttributedString(const framework::String& text);  // a new string of that text, unattributed

    framework::String ClassName() const override { return "Cocoa.NSAttributedString"; }
};

}  // namespace Cocoa
