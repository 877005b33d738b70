#pragma once
#include <cstdint>

namespace Cocoa::NSLayoutConstraint {

// The layout attributes and orientations a window's anchors are given in, with the platform's values.
enum NSLayoutAttribute : int32_t {
    NSLayoutAttributeNotAnAttribute = 0,
    NSLayoutAttributeLeft = 1,
    NSLayoutAttributeRight = 2,
    NSLayoutAttributeTop = 3,
    NSLayoutAttributeBottom = 4,
    NSLayoutAttributeLeading = 5,
    NSLayoutAttributeTrailing = 6,
    NSLayoutAttributeWidth = 7,
    NSLayoutAttributeHeight = 8,
    NSLayoutAttributeCenterX = 9,
    NSLayoutAttributeCenterY = 10,
    NSLayoutAttributeBaseline = 11,
};

enum NSLayoutConstraintOrientation : int32_t {
    NSLayoutConstraintOrientationHorizontal = 0,
    NSLayoutConstraintOrientationVertical = 1,
};

}  // namespace Cocoa::NSLayoutConstraint
