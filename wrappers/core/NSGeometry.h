#pragma once
#include <cstdint>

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

// The edges of a rectangle, with the platform's values.
enum NSRectEdge : int32_t { NSMinXEdge = 0, NSMinYEdge = 1, NSMaxXEdge = 2, NSMaxYEdge = 3 };

}  // namespace Cocoa
