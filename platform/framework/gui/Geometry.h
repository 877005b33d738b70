#pragma once

namespace framework::gui {

// AppKit's geometry on this platform: CGFloat is a double.
struct Point {
    double x = 0, y = 0;
};
struct Size {
    double width = 0, height = 0;
};
struct Rect {
    Point origin;
    Size size;
};

}  // namespace framework::gui
