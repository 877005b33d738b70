// Shadings and PDF pages through the Quartz layer against cairo and poppler drawing the same directly: an axial
// shading over 1024 × 768 against cairo's gradient with the same stops (within 1.5 times), and the first page
// of the three-page fixture at A4 against poppler drawing into cairo (within 1.2 times).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <poppler.h>

#include <string>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"

using CoreFoundation::Owned;

namespace {

// The pixel layout cairo calls ARGB32 on a little-endian machine, so neither side works in a
// format of its own.
constexpr uint32_t kCairoPixels = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

struct Canvas {
    int width, height;
    std::vector<uint8_t> bytes;
    // Widening before the multiplication keeps the size out of int arithmetic. An A4 canvas of 595
    // × 842 takes 2,003,960 bytes, zeroed, which is transparent.
    Canvas(int w, int h) : width(w), height(h), bytes(std::size_t(w) * h * 4) {}
    Owned<CGContextRef> Quartz() {
        Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
        return Owned<CGContextRef>{CGBitmapContextCreate(bytes.data(), width, height, 8, width * 4, space.get(), kCairoPixels)};
    }
    // The caller owns the surface and must destroy it before the canvas goes, since it points into
    // the bytes. No flip is applied: cairo's y runs downwards here.
    cairo_surface_t* Surface() {
        return cairo_image_surface_create_for_data(bytes.data(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    }
};

// Maps the position along the axis to red, green, blue and alpha: 0.25 gives 0.75, 0, 0.25, 1.
void redToBlue(void*, const CGFloat* in, CGFloat* out) {
    out[0] = 1 - in[0];
    out[1] = 0;
    out[2] = in[0];
    out[3] = 1;
}

void QuartzAxialShading(benchmark::State& state) {
    Canvas canvas(1024, 768);
    auto context = canvas.Quartz();
    const CGFunctionCallbacks callbacks{0, redToBlue, nullptr};
    const CGFloat domain[] = {0, 1};
    Owned<CGFunctionRef> function{CGFunctionCreate(nullptr, 1, domain, 0, nullptr, &callbacks)};
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    // The axis spans the full width, and the two true arguments extend the end colours beyond it,
    // as CAIRO_EXTEND_PAD does for the cairo gradient.
    Owned<CGShadingRef> shading{CGShadingCreateAxial(space.get(), {0, 0}, {1024, 0}, function.get(), true, true)};
    for (auto _ : state) {
        CGContextDrawShading(context.get(), shading.get());
        // Flushed inside the timed loop, as the cairo side flushes its surface, so that any
        // postponed drawing counts.
        CGContextFlush(context.get());
    }
}
BENCHMARK(QuartzAxialShading);

void CairoAxialGradient(benchmark::State& state) {
    Canvas canvas(1024, 768);
    cairo_surface_t* surface = canvas.Surface();
    cairo_t* cairo = cairo_create(surface);
    for (auto _ : state) {
        // The pattern is built anew in each iteration, so its 1024 stops are part of cairo's time.
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 1024, 0);
        for (int i = 0; i < 1024; ++i) {
            // Dividing by 1023 puts the first stop at exactly 0, pure red, and the last at exactly
            // 1, pure blue.
            double t = i / 1023.0;
            cairo_pattern_add_color_stop_rgba(gradient, t, 1 - t, 0, t, 1);
        }
        cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
        cairo_set_source(cairo, gradient);
        cairo_paint(cairo);
        cairo_pattern_destroy(gradient);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}
BENCHMARK(CairoAxialGradient);

const std::string kFixture = std::string(CORVANE_FIXTURES) + "/three-pages.pdf";

void QuartzDrawPDFPage(benchmark::State& state) {
    Canvas canvas(595, 842);
    auto context = canvas.Quartz();
    Owned<CFURLRef> url{CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>(kFixture.c_str()),
                                                                CFIndex(kFixture.size()), false)};
    Owned<CGPDFDocumentRef> document{CGPDFDocumentCreateWithURL(url.get())};
    // Quartz counts pages from 1, poppler from 0. The page is borrowed from the document and must
    // not be released here.
    CGPDFPageRef page = CGPDFDocumentGetPage(document.get(), 1);
    for (auto _ : state) {
        CGContextDrawPDFPage(context.get(), page);
        CGContextFlush(context.get());
    }
}
BENCHMARK(QuartzDrawPDFPage);

void PopplerDrawPage(benchmark::State& state) {
    Canvas canvas(595, 842);
    cairo_surface_t* surface = canvas.Surface();
    cairo_t* cairo = cairo_create(surface);
    // The fixture's path must be absolute for this to form a valid file URI.
    std::string uri = "file://" + kFixture;
    PopplerDocument* document = poppler_document_new_from_file(uri.c_str(), nullptr, nullptr);
    // Index 0 is the page Quartz calls 1. Unlike the Quartz page, this one comes with a reference
    // of its own, given back below.
    PopplerPage* page = poppler_document_get_page(document, 0);
    for (auto _ : state) {
        poppler_page_render(page, cairo);
        cairo_surface_flush(surface);
    }
    g_object_unref(page);
    g_object_unref(document);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}
BENCHMARK(PopplerDrawPage);

}  // namespace

BENCHMARK_MAIN();
