/*
 * Defines the null rectangle, marked by an infinite origin, and the identity transform.
 */
#include <cmath>

#include "platform/coregraphics/CoreGraphics.h"

extern "C" {

const CGRect CGRectNull = {{INFINITY, INFINITY}, {0, 0}};
const CGAffineTransform CGAffineTransformIdentity = {1, 0, 0, 1, 0, 0};

}  // extern "C"
