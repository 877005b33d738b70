// Drawing through the Quartz layer against cairo drawing the same directly, on a 512 × 512 bitmap of cairo's
// pixels: 200 filled 64 × 64 rectangles, a dashed stroke of 500 segments and a 256² image drawn at 512².
// The layer should stay within 1.2 times cairo's time, and the rectangles through the wrapper within 1.5.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/coregraphics/CGContext.h"

using CoreFoundation::Owned;

namespace {

// Side of the square bitmap in pixels. The image benchmarks draw 256 texels at exactly twice their
// size, and the cairo one does so with a fixed scale of 2, so that scale has to follow any change
// here.
constexpr int kSide = 512;
// Alpha first in a little-endian 32-bit word, premultiplied: the layout of CAIRO_FORMAT_ARGB32 on
// a little-endian machine, so both sides fill the same kind of pixels.
constexpr uint32_t kCairoPixels = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

struct Pixels {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kSide * kSide * 4);
};

// The context draws straight into the caller's bytes, so the Pixels must outlive it; each
// benchmark declares them first, and destruction in reverse order does the rest.
Owned<CGContextRef> quartzOn(Pixels& pixels) {
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    return Owned<CGContextRef>{CGBitmapContextCreate(pixels.bytes.data(), kSide, kSide, 8, kSide * 4, space.get(), kCairoPixels)};
}

struct Cairo {
    cairo_surface_t* surface;
    cairo_t* cairo;
    explicit Cairo(Pixels& pixels)
        : surface(cairo_image_surface_create_for_data(pixels.bytes.data(), CAIRO_FORMAT_ARGB32, kSide, kSide, kSide * 4)),
          cairo(cairo_create(surface)) {
        // Puts the origin at the bottom left with y upwards, as in Quartz. Cairo applies the later
        // call to a point first, so y becomes -y, then 512 - y: 10 lands on row 502. Swapped, the
        // two calls would move everything off the surface.
        cairo_translate(cairo, 0, kSide);
        cairo_scale(cairo, 1, -1);
    }
    ~Cairo() {
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
    }
};

// The remainder by 448 keeps each 64-pixel square wholly inside the bitmap. For i = 13 the
// products 481 and 689 give the origin (33, 241).
CGRect rectangle(int i) { return CGRect{{CGFloat((i * 37) % (kSide - 64)), CGFloat((i * 53) % (kSide - 64))}, {64, 64}}; }

void QuartzRectangles(benchmark::State& state) {
    Pixels pixels;
    auto context = quartzOn(pixels);
    for (auto _ : state)
        for (int i = 0; i < 200; ++i) {
            CGContextSetRGBFillColor(context.get(), (i % 7) / 7.0, 0.5, 0.2, 0.8);
            CGContextFillRect(context.get(), rectangle(i));
        }
}

void WrapperRectangles(benchmark::State& state) {
    Pixels pixels;
    auto native = quartzOn(pixels);
    CoreGraphics::CGContext context(native.get(), false);
    for (auto _ : state)
        for (int i = 0; i < 200; ++i) {
            // The wrapper takes 8-bit components, so these approximate the other two benchmarks'
            // colours: red reaches 216/255, about 0.85, where they reach 6/7, about 0.86.
            context.SetFillColor(framework::Color::RGB(uint8_t(i % 7 * 36), 128, 51), 0.8);
            context.FillRect(rectangle(i));
        }
}

void CairoRectangles(benchmark::State& state) {
    Pixels pixels;
    Cairo direct(pixels);
    for (auto _ : state)
        for (int i = 0; i < 200; ++i) {
            CGRect r = rectangle(i);
            cairo_set_source_rgba(direct.cairo, (i % 7) / 7.0, 0.5, 0.2, 0.8);
            cairo_rectangle(direct.cairo, r.origin.x, r.origin.y, r.size.width, r.size.height);
            // Filling also clears the path, so the next rectangle is not added to this one.
            cairo_fill(direct.cairo);
        }
}

// Steps x by one and y by 97, both wrapped into 10 to 499. Point 5 is (15, 495) and point 6 is
// (16, 102), which makes the segments long and steep.
CGPoint zigzag(int i) { return CGPoint{CGFloat(10 + i % 490), CGFloat(10 + (i * 97) % 490)}; }
const double kDash[] = {8, 4};

void QuartzDashedStroke(benchmark::State& state) {
    Pixels pixels;
    auto context = quartzOn(pixels);
    // Same pattern as kDash, which the cairo stroke uses; change both together.
    const CGFloat dash[] = {8, 4};
    CGContextSetLineDash(context.get(), 0, dash, 2);
    CGContextSetLineWidth(context.get(), 2);
    for (auto _ : state) {
        CGContextMoveToPoint(context.get(), zigzag(0).x, zigzag(0).y);
        for (int i = 1; i <= 500; ++i) CGContextAddLineToPoint(context.get(), zigzag(i).x, zigzag(i).y);
        CGContextStrokePath(context.get());
    }
}

void CairoDashedStroke(benchmark::State& state) {
    Pixels pixels;
    Cairo direct(pixels);
    cairo_set_dash(direct.cairo, kDash, 2, 0);
    cairo_set_line_width(direct.cairo, 2);
    for (auto _ : state) {
        cairo_move_to(direct.cairo, zigzag(0).x, zigzag(0).y);
        for (int i = 1; i <= 500; ++i) cairo_line_to(direct.cairo, zigzag(i).x, zigzag(i).y);
        cairo_stroke(direct.cairo);
    }
}

std::vector<uint32_t> gradient() {
    std::vector<uint32_t> texels(256 * 256);
    // Red grows with the column and green with the row: texel 300 is column 44 of row 1,
    // 0xff2c0100. Full alpha makes premultiplied and plain values equal.
    for (int i = 0; i < 256 * 256; ++i) texels[i] = 0xff000000u | uint32_t(i % 256) << 16 | uint32_t(i / 256) << 8;
    return texels;
}

void QuartzImage(benchmark::State& state) {
    Pixels pixels;
    auto context = quartzOn(pixels);
    auto texels = gradient();
    Owned<CFDataRef> bytes{CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(texels.data()), CFIndex(texels.size() * 4))};
    Owned<CGDataProviderRef> provider{CGDataProviderCreateWithCFData(bytes.get())};
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    Owned<CGImageRef> image{CGImageCreate(256, 256, 8, 32, 1024, space.get(), kCairoPixels, provider.get(), nullptr, true,
                                          kCGRenderingIntentDefault)};
    for (auto _ : state) CGContextDrawImage(context.get(), CGRect{{0, 0}, {kSide, kSide}}, image.get());
}

void CairoImage(benchmark::State& state) {
    Pixels pixels;
    Cairo direct(pixels);
    auto texels = gradient();
    // The surface refers to the texels without copying them, so the vector has to live until the
    // surface is destroyed.
    cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(texels.data()),
                                                                 CAIRO_FORMAT_ARGB32, 256, 256, 1024);
    for (auto _ : state) {
        // Without the save and restore, the translation and scale would pile up from one iteration
        // to the next.
        cairo_save(direct.cairo);
        cairo_translate(direct.cairo, 0, kSide);
        // Undoes the flip made by Cairo's constructor while doubling the size: image row y goes to
        // 512 - 2y, then to device row 2y, so row 0 stays at the top.
        cairo_scale(direct.cairo, 2, -2);
        cairo_set_source_surface(direct.cairo, image, 0, 0);
        cairo_paint(direct.cairo);
        cairo_restore(direct.cairo);
    }
    cairo_surface_destroy(image);
}

}  // namespace

BENCHMARK(CairoRectangles);
BENCHMARK(QuartzRectangles);
BENCHMARK(WrapperRectangles);
BENCHMARK(CairoDashedStroke);
BENCHMARK(QuartzDashedStroke);
BENCHMARK(CairoImage);
BENCHMARK(QuartzImage);
BENCHMARK_MAIN();
