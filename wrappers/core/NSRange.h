#pragma once
#include "platform/objc/Runtime.h"

namespace Cocoa {

// A range as the platform lays it out (64-bit fields here).
struct NSRange {
    objc::NSUInteger location = 0;
    objc::NSUInteger length = 0;
    friend bool operator==(const NSRange&, const NSRange&) = default;
};

}  // namespace Cocoa
