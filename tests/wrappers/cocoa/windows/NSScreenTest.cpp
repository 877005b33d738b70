/*
 * Checks the screen wrapper against a test display of known size and depth, and then its
 * conversion and alignment of rectangles. The expected numbers hold for that display only: another
 * size, depth or scale would fail these tests without a fault in the wrapper.
 */
#include <gtest/gtest.h>

#include <vector>

#include "wrappers/cocoa/graphics/NSColorspace.h"
#include "wrappers/cocoa/windows/NSScreen.h"

namespace {

using Cocoa::NSRect;
using Cocoa::NSScreen;

void expectRect(NSRect actual, NSRect expected) {
    EXPECT_EQ(actual.origin.x, expected.origin.x);
    EXPECT_EQ(actual.origin.y, expected.origin.y);
    EXPECT_EQ(actual.size.width, expected.size.width);
    EXPECT_EQ(actual.size.height, expected.size.height);
}

// The test display is one 1280×1024 screen of 24 bits.
TEST(NSScreen, TheTestDisplayIsOneScreenOfItsSizeAndDepths) {
    auto screens = NSScreen::Screens();
    ASSERT_EQ(screens.size(), 1u);
    auto main = NSScreen::MainScreen();
    ASSERT_NE(main, nullptr);
    // The main screen and the first in the list may be separate wrappers, so they are compared by
    // their native object.
    EXPECT_EQ(main->Operator_Compare(screens[0].get()), 0);
    expectRect(main->Frame(), {{0, 0}, {1280, 1024}});
    EXPECT_EQ(main->Depth(), 520);
    EXPECT_EQ(main->SupportedWindowDepths(), (std::vector<int32_t>{520, 512, 513, 514, 517, 522}));
    EXPECT_EQ(main->BackingScaleFactor(), 1.0f);
    EXPECT_NE(main->ColorSpace(), nullptr);
    EXPECT_NE(main->DeviceDescription(), nullptr);
    EXPECT_NE(NSScreen::DeepestScreen(), nullptr);
}

TEST(NSScreen, BackingRectanglesAlignByTheirOptions) {
    auto screen = NSScreen::MainScreen();
    ASSERT_NE(screen, nullptr);
    // Bits 8 to 11, one for each edge, together 0xF00; the inward options use bits 0 to 3 in the
    // same way.
    constexpr uint64_t kAllEdgesOutward = (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11);
    constexpr uint64_t kAllEdgesInward = 1 | 2 | 4 | 8;
    // Bit 63 needs a 64-bit constant, as shifting a plain int that far is undefined.
    constexpr uint64_t kFlipped = 1ULL << 63;
    NSRect r{{0.3, 0.6}, {10.2, 10.2}};
    // The rectangle spans 0.3 to 10.5 and 0.6 to 10.8. Outward that becomes 0 to 11 on both axes;
    // inward, as further down, it becomes 1 to 10, a size of 9.
    expectRect(screen->BackingAlignedRect(r, kAllEdgesOutward), {{0, 0}, {11, 11}});
    expectRect(screen->BackingAlignedRect(r, kAllEdgesOutward | kFlipped), {{0, 0}, {11, 11}});
    expectRect(screen->BackingAlignedRect(r, kAllEdgesInward), {{1, 1}, {9, 9}});
    // At a scale of 1 the conversion must leave even fractional edges untouched, without rounding.
    expectRect(screen->ConvertRectToBacking(r), r);
    expectRect(screen->ConvertRectFromBacking(r), r);
}

}  // namespace
