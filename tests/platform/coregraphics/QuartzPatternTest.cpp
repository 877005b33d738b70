/*
 * Paints tiled patterns into a 100 × 100 bitmap and reads single pixels back to see where the
 * cells fell and in which colour. filledWith builds the bitmap, context and pattern and returns
 * the pixels, while the draw callbacks record their calls in the shared seen, which a test has to
 * reset before it relies on it. The last test paints nothing and follows the info pointer to the
 * release callback instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"

using CoreFoundation::Owned;

namespace {

constexpr int kSide = 100;
constexpr uint32_t kCairoPixels = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

struct Seen {
    int calls = 0;
    // Starts as a non-null marker, so a null found here later can have come from a callback alone.
    void* info = reinterpret_cast<void*>(1);
};
Seen seen;

// A 10 × 10 square at the cell's origin, red when the cell paints its own colours.
void drawSquare(void* info, CGContextRef context) {
    ++seen.calls;
    seen.info = info;
    CGContextFillRect(context, CGRect{{0, 0}, {10, 10}});
}

void drawRedSquare(void* info, CGContextRef context) {
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    drawSquare(info, context);
}

// B, G, R, A of the pixel whose centre is (x + ½, y + ½) in y-up space.
struct Filled {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kSide * kSide * 4, 0);
    std::vector<int> At(int x, int y) const {
        // Rows are stored from the top down, so y is flipped: At(4, 3) reads row 96, at byte (96 *
        // 100 + 4) * 4 = 38416. Both x and y must lie in 0 to 99, as nothing checks them.
        const uint8_t* p = &pixels[((kSide - 1 - y) * kSide + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Filled filledWith(CGPatternDrawPatternCallback draw, bool colored, const CGFloat* components, CGSize phase = {0, 0}) {
    // Declared before the context that draws into its buffer, so the context is destroyed first.
    Filled filled;
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    Owned<CGContextRef> context{CGBitmapContextCreate(filled.pixels.data(), kSide, kSide, 8, kSide * 4, space.get(), kCairoPixels)};
    const CGPatternCallbacks callbacks{0, draw, nullptr};
    Owned<CGPatternRef> pattern{CGPatternCreate(nullptr, CGRect{{0, 0}, {10, 10}}, CGAffineTransformIdentity, 12.5, 7.25,
                                                kCGPatternTilingConstantSpacing, colored, &callbacks)};
    CGContextSetFillPattern(context.get(), pattern.get(), components);
    CGContextSetPatternPhase(context.get(), phase);
    CGContextFillRect(context.get(), CGRect{{0, 0}, {kSide, kSide}});
    CGContextFlush(context.get());
    return filled;
}

TEST(QuartzPattern, AColouredCellTilesAtItsSteps) {
    seen = {};
    const CGFloat opaque[] = {1};
    Filled filled = filledWith(drawRedSquare, true, opaque);
    EXPECT_GE(seen.calls, 1);
    EXPECT_EQ(seen.info, nullptr);
    // Across: squares from every 12.5, gaps from 10 to 12.5 after each.
    for (int cell = 0; cell < 7; ++cell) {
        // The first whole pixel of the cell: cell 1 starts at 12.5, so start is 13 and x = 17 is
        // tested, inside the square from 12.5 to 22.5. Its gap runs from 22.5 to 25 and is tested
        // at 23.
        int start = int(std::ceil(cell * 12.5));
        EXPECT_EQ(filled.At(start + 4, 3), (std::vector<int>{0, 0, 255, 255})) << "cell " << cell;
        EXPECT_LT(filled.At(int(cell * 12.5 + 11), 3)[3], 64) << "gap " << cell;
    }
    // Up: every 7.25 the square starts again, so no row is clear.
    for (int y = 0; y < kSide; y += 3) EXPECT_EQ(filled.At(4, y)[3], 255) << "row " << y;
}

TEST(QuartzPattern, ThePhaseMovesTheCells) {
    const CGFloat opaque[] = {1};
    // The squares now cover 2.5 to 12.5 and so on, which puts pixel 11 inside the first and pixel
    // 13 in the gap that ends at 15.
    Filled filled = filledWith(drawRedSquare, true, opaque, {2.5, 0});
    EXPECT_LT(filled.At(0, 3)[3], 64);  // the cells now start at 2.5, 15 …
    EXPECT_EQ(filled.At(11, 3), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_LT(filled.At(13, 3)[3], 64);
}

TEST(QuartzPattern, AnUncolouredCellTakesTheComponentsColour) {
    const CGFloat green[] = {0, 1, 0, 1};
    Filled filled = filledWith(drawSquare, false, green);
    EXPECT_EQ(filled.At(4, 3), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(filled.At(30, 50), (std::vector<int>{0, 255, 0, 255}));
}

TEST(QuartzPattern, ReleasesItsInfoWhenItGoes) {
    int released = 0;
    // A lambda without captures converts to the plain function pointer needed here, so the counter
    // has to travel through info.
    const CGPatternCallbacks callbacks{0, drawSquare, [](void* info) { ++*static_cast<int*>(info); }};
    CGPatternRef pattern = CGPatternCreate(&released, CGRect{{0, 0}, {1, 1}}, CGAffineTransformIdentity, 1, 1,
                                           kCGPatternTilingNoDistortion, true, &callbacks);
    EXPECT_EQ(CFGetTypeID(pattern), CGPatternGetTypeID());
    CFRelease(pattern);
    EXPECT_EQ(released, 1);
}

}  // namespace
