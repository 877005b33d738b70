#pragma once
// The CoreGraphics module: the geometry that crosses into and out of Quartz by value, its makers, the
// platform's null rectangle and identity transform, and the layout of point and rectangle arrays.
#include <optional>
#include <vector>

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/framework/MemoryBlock.h"

namespace CoreGraphics {

// The platform's own structures: CGFloat is a double here, so a point is 16 bytes, a rectangle 32 and a
// transform 48, passed to Quartz byte for byte.
using CGPoint = ::CGPoint;
using CGSize = ::CGSize;
using CGRect = ::CGRect;
using CGAffineTransform = ::CGAffineTransform;

CGPoint CGPointMake(double x, double y);
CGSize CGSizeMake(double width, double height);
CGRect CGRectMake(double x, double y, double width, double height);
// The platform's values, read from its data symbols through the Carbon bundle at every call; all fields 0
// when the bundle or the symbol is missing.
CGRect CGRectNull();
CGAffineTransform CGAffineTransformIdentity();
// The elements as one contiguous native array, in order; an empty array gives a block of 0 bytes. Raise
// NilObjectException for nil.
framework::Ref<framework::MemoryBlock> PointsToMemoryBlock(const std::optional<std::vector<CGPoint>>& points);
framework::Ref<framework::MemoryBlock> RectsToMemoryBlock(const std::optional<std::vector<CGRect>>& rects);

}  // namespace CoreGraphics
