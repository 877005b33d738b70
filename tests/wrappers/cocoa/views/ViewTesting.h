/*
 * Compares two rectangles field by field and without tolerance, so that a failure shows which
 * coordinate differs.
 */
#pragma once
#include <gtest/gtest.h>

#include "wrappers/core/NSGeometry.h"

namespace view_testing {

inline void ExpectRect(Cocoa::NSRect actual, Cocoa::NSRect expected) {
    EXPECT_EQ(actual.origin.x, expected.origin.x);
    EXPECT_EQ(actual.origin.y, expected.origin.y);
    EXPECT_EQ(actual.size.width, expected.size.width);
    EXPECT_EQ(actual.size.height, expected.size.height);
}

}  // namespace view_testing
