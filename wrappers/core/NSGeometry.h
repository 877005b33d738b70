#pragma once
#include "platform/objc/Runtime.h"

namespace Cocoa {

// Points, sizes and rectangles as the platform lays them out (CGFloat fields, doubles here).
struct NSPoint {
    objc::CGFloat x = 0;
    objc::CGFloat y = 0;
};

struct NSSize {
    objc::CGFloat width = 0;
    objc::CGFloat height = 0;
};

struct NSRect {
    NSPoint origin;
    NSSize size;
};

}  // namespace Cocoa
