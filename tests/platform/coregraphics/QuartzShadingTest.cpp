/*
 * Paints axial shadings from a red-to-blue function into a 256 × 4 bitmap and compares the bytes
 * with cairo's own gradient and with what the extend flags promise. redToBlueFunction wraps the
 * colour callback, shaded draws with it and returns the pixels, and at picks one pixel out of
 * them. The remaining tests draw nothing: they check reference counts, refused arguments and the
 * release of the function's info.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"

using CoreFoundation::Owned;

namespace {

constexpr int kWidth = 256, kHeight = 4;
constexpr uint32_t kCairoPixels = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

// Red at 0 to blue at 1, opaque.
void redToBlue(void*, const CGFloat* in, CGFloat* out) {
    out[0] = 1 - in[0];
    out[1] = 0;
    out[2] = in[0];
    out[3] = 1;
}

Owned<CGFunctionRef> redToBlueFunction() {
    static const CGFunctionCallbacks callbacks{0, redToBlue, nullptr};
    // One low and high pair for each value: a single pair for the one input, four pairs for the
    // four outputs.
    const CGFloat domain[] = {0, 1}, range[] = {0, 1, 0, 1, 0, 1, 0, 1};
    return Owned<CGFunctionRef>{CGFunctionCreate(nullptr, 1, domain, 4, range, &callbacks)};
}

// A row of cairo's pixels with an axial red-to-blue shading from x0 to x1 painted over it.
std::vector<uint8_t> shaded(CGFloat x0, CGFloat x1, bool extendStart, bool extendEnd) {
    // Starts fully transparent, so an alpha of 0 afterwards marks a pixel the shading left alone.
    std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    Owned<CGContextRef> context{CGBitmapContextCreate(pixels.data(), kWidth, kHeight, 8, kWidth * 4, space.get(), kCairoPixels)};
    auto function = redToBlueFunction();
    Owned<CGShadingRef> shading{CGShadingCreateAxial(space.get(), {x0, 0}, {x1, 0}, function.get(), extendStart, extendEnd)};
    CGContextDrawShading(context.get(), shading.get());
    CGContextFlush(context.get());
    return pixels;
}

// B, G, R, A of column x in the first row.
std::vector<int> at(const std::vector<uint8_t>& pixels, int x) {
    // The axis is horizontal, so the rows are alike and the first one needs no flip of y.
    return {pixels[x * 4], pixels[x * 4 + 1], pixels[x * 4 + 2], pixels[x * 4 + 3]};
}

TEST(QuartzShading, AnAxialShadingMatchesCairosGradientWithinTwo) {
    auto quartz = shaded(0, kWidth, true, true);
    std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
    // On a little-endian machine this format has the same byte order and premultiplied alpha as
    // kCairoPixels, so the two buffers can be compared byte by byte.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
    cairo_t* cairo = cairo_create(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, kWidth, 0);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 0, 0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0, 0, 1);
    cairo_set_source(cairo, gradient);
    cairo_paint(cairo);
    // The context holds its own reference to the source, so the order of these three calls is free
    // of dangling uses; the pixel vector outlives them all.
    cairo_pattern_destroy(gradient);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    // Both bytes are promoted to int before the subtraction, so 3 - 5 is -2 and not 254. The
    // assertion stops at the first bad byte instead of reporting up to 4096 of them.
    for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_LE(std::abs(quartz[i] - pixels[i]), 2) << "byte " << i;
    // Column 0 has its centre at 0.5 / 256 of the axis, where exact arithmetic gives a blue of
    // about 0.498 and a red of 254.502, which round to 0 and 255.
    EXPECT_EQ(at(quartz, 0), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(at(quartz, kWidth - 1), (std::vector<int>{255, 0, 0, 255}));
}

TEST(QuartzShading, EachExtendedEndPaintsOnlyBeyondItself) {
    struct Case {
        bool extendStart, extendEnd, before, after;
    };
    // All four pairs of flags: before follows extendStart alone and after follows extendEnd alone.
    for (const Case& c : {Case{false, false, false, false}, Case{true, false, true, false}, Case{false, true, false, true},
                          Case{true, true, true, true}}) {
        // The axis covers columns 64 to 192, so column 10 lies before it, 245 beyond it and 128 at
        // its middle.
        auto pixels = shaded(64, 192, c.extendStart, c.extendEnd);
        SCOPED_TRACE(testing::Message() << c.extendStart << c.extendEnd);
        EXPECT_EQ(at(pixels, 10)[3], c.before ? 255 : 0);
        EXPECT_EQ(at(pixels, 245)[3], c.after ? 255 : 0);
        if (c.before) {
            EXPECT_EQ(at(pixels, 10), (std::vector<int>{0, 0, 255, 255}));
        }
        if (c.after) {
            EXPECT_EQ(at(pixels, 245), (std::vector<int>{255, 0, 0, 255}));
        }
        EXPECT_EQ(at(pixels, 128)[3], 255);  // between the ends always
    }
}

TEST(QuartzShading, KeepsItsFunctionAndNeedsASpaceAndAFunction) {
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    auto function = redToBlueFunction();
    // Taken as a baseline, so the test depends on the change in the count and not on its absolute
    // value.
    CFIndex before = CFGetRetainCount(function.get());
    {
        Owned<CGShadingRef> shading{CGShadingCreateRadial(space.get(), {0, 0}, 0.5, {0, 0}, 2.25, function.get(), false, false)};
        EXPECT_EQ(CFGetTypeID(shading.get()), CGShadingGetTypeID());
        // The shading holds one count of the function and gives it back when the block ends.
        EXPECT_EQ(CFGetRetainCount(function.get()), before + 1);
    }
    EXPECT_EQ(CFGetRetainCount(function.get()), before);
    EXPECT_EQ(CGShadingCreateAxial(nullptr, {0, 0}, {1, 0}, function.get(), false, false), nullptr);
    EXPECT_EQ(CGShadingCreateAxial(space.get(), {0, 0}, {1, 0}, nullptr, false, false), nullptr);
    const CGFloat domain[] = {0, 1};
    EXPECT_EQ(CGFunctionCreate(nullptr, 0, domain, 0, nullptr, nullptr), nullptr);
}

// The info goes back to the release callback once the last count of the function goes.
TEST(QuartzShading, AFunctionReleasesItsInfoWhenItGoes) {
    int released = 0;
    const CGFunctionCallbacks callbacks{0, redToBlue, [](void* info) { ++*static_cast<int*>(info); }};
    const CGFloat domain[] = {0, 1};
    // No outputs and a null range are accepted as long as there are an input and callbacks. The
    // function is released without having been evaluated.
    CGFunctionRef function = CGFunctionCreate(&released, 1, domain, 0, nullptr, &callbacks);
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(released, 0);
    CFRelease(function);
    EXPECT_EQ(released, 1);
}

}  // namespace
