#pragma once

namespace gnustep {

// Points, sizes and rectangles as AppKit's methods take and answer them (CGFloat fields).
struct Point {
    double x, y;
};
struct Size {
    double width, height;
};
struct Rect {
    Point origin;
    Size size;
};

}  // namespace gnustep
