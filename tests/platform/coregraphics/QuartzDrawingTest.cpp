/*
 * Draws through the Quartz context, image and HIToolbox calls into plain memory buffers and then
 * checks the bytes. The scene test runs a table of paired functions, one using Quartz and one
 * using cairo, and wants identical pixels from both. The other tests probe single pixels, returned
 * geometry or refused arguments. Quartz coordinates count up from the bottom-left while the
 * buffers count rows from the top, so a probe at height y reads a row near kHeight - y. Contexts
 * draw into memory owned by the test, which has to outlive them.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/carbon/HIToolbox.h"
#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"

using CoreFoundation::Owned;

namespace {

// The scenes repeat these as literal numbers, such as the 100 × 50 rectangle in the even-odd clip,
// so a change of size has to be made there too.
constexpr int kWidth = 100, kHeight = 50;
// Alpha comes first in a 32-bit word stored low byte first, so memory holds B, G, R, A. That is
// cairo's ARGB32 on a little-endian machine, which lets buffers of both libraries be compared byte
// for byte.
constexpr uint32_t kCairoPixels = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

Owned<CGColorSpaceRef> rgbSpace() { return Owned<CGColorSpaceRef>{CGColorSpaceCreateDeviceRGB()}; }

// A one-component space, needed for the 8-bit mask and the grey bitmap; the device RGB space would
// not fit their single byte per pixel.
Owned<CGColorSpaceRef> greySpace() {
    Owned<CFStringRef> name{CFStringCreateWithCString(nullptr, "kCGColorSpaceGenericGray", kCFStringEncodingUTF8)};
    return Owned<CGColorSpaceRef>{CGColorSpaceCreateWithName(name.get())};
}

// A context on its own buffer of cairo's pixels, kWidth × kHeight.
struct Canvas {
    // Has to stay declared before context: members are initialised in this order, so the data
    // pointer exists when the context is made, and they are destroyed in reverse, so the context
    // goes before its memory. Resizing the vector could move the bytes away from under the
    // context.
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight * 4, 0);
    Owned<CGContextRef> context{CGBitmapContextCreate(pixels.data(), kWidth, kHeight, 8, kWidth * 4, rgbSpace().get(),
                                                      kCairoPixels)};
    CGContextRef get() const { return context.get(); }
    // B, G, R, A at a point counted from the top-left, as cairo and the buffer count.
    std::vector<int> At(int x, int y) const {
        // Four bytes a pixel and no padding between rows: (0, 49) starts at (49 × 100 + 0) × 4 =
        // 19600, the last row. Nothing checks the range, so x must stay within 0 to 99 and y
        // within 0 to 49.
        const uint8_t* p = &pixels[(y * kWidth + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// The same scene drawn by cairo directly, in a y-up space of the same height.
std::vector<uint8_t> drawnByCairo(const std::function<void(cairo_t*)>& scene) {
    // The surface borrows this vector rather than copying it, so the vector must not be resized
    // until the surface is finished.
    std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
    cairo_t* cairo = cairo_create(surface);
    // Together with the negative scale this maps y to 50 - y, so a scene's y = 10 lands at 40 from
    // the top. The translation has to come first; after the flip it would move the drawing the
    // other way, out of the surface.
    cairo_translate(cairo, 0, kHeight);
    cairo_scale(cairo, 1, -1);
    scene(cairo);
    cairo_destroy(cairo);
    // Finishing completes pending drawing and ends cairo's use of the pixels, which must happen
    // before the vector is handed to the caller.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pixels;
}

// A 4 × 4 image of four coloured quarters, first row on top, and the same bytes as a cairo surface.
const uint32_t kQuarters[16] = {0xffff0000, 0xffff0000, 0xff00ff00, 0xff00ff00, 0xffff0000, 0xffff0000,
                                0xff00ff00, 0xff00ff00, 0xff0000ff, 0xff0000ff, 0x80808080, 0x80808080,
                                0xff0000ff, 0xff0000ff, 0x80808080, 0x80808080};

// Rows are 16 bytes, 64 in total. Read as little-endian words, the quarters are red and green on
// top, blue and half-transparent white below; 0x80808080 is white premultiplied by its alpha of
// 128. The local owners let go on return, so the image lives on through its own references.
Owned<CGImageRef> quartersImage() {
    Owned<CFDataRef> bytes{CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>(kQuarters), sizeof kQuarters)};
    Owned<CGDataProviderRef> provider{CGDataProviderCreateWithCFData(bytes.get())};
    return Owned<CGImageRef>{CGImageCreate(4, 4, 8, 32, 16, rgbSpace().get(), kCairoPixels, provider.get(), nullptr,
                                           true, kCGRenderingIntentDefault)};
}

// A rectangle by its four corners, as Quartz adds one: cairo_rectangle's relative steps round differently
// under a rotation.
void corners(cairo_t* c, double x, double y, double w, double h) {
    cairo_move_to(c, x, y);
    cairo_line_to(c, x + w, y);
    cairo_line_to(c, x + w, y + h);
    cairo_line_to(c, x, y + h);
    cairo_close_path(c);
}

// Two drawings of one picture. Both functions start from a fresh context in y-up space, and the
// name labels the failure message.
struct Scene {
    const char* name;
    std::function<void(CGContextRef)> quartz;
    std::function<void(cairo_t*)> cairo;
};

// Where a Quartz function leaves a colour unset it relies on the context's initial black, and its
// cairo partner states that black outright. A new scene must issue its path points in the same
// order on both sides, since the comparison allows no rounding difference.
std::vector<Scene> scenes() {
    return {
        {"curves",
         [](CGContextRef c) {
             // The control points at y = 60 and y = -10 lie outside the 50-high canvas although
             // the curve itself stays within it, so they must not be clamped to the bitmap.
             CGContextSetRGBFillColor(c, 0.2, 0.4, 0.9, 1);
             CGContextMoveToPoint(c, 10, 10);
             CGContextAddCurveToPoint(c, 30, 60, 70, -10, 90, 40);
             CGContextAddLineToPoint(c, 50, 45);
             CGContextClosePath(c);
             CGContextFillPath(c);
         },
         [](cairo_t* c) {
             cairo_set_source_rgba(c, 0.2, 0.4, 0.9, 1);
             cairo_move_to(c, 10, 10);
             cairo_curve_to(c, 30, 60, 70, -10, 90, 40);
             cairo_line_to(c, 50, 45);
             cairo_close_path(c);
             cairo_fill(c);
         }},
        {"dashes",
         [](CGContextRef c) {
             // The phase is the second argument here but the last one of cairo_set_dash. A phase
             // of 2 starts that far into the pattern, so the first dash is 6 - 2 = 4 long.
             const CGFloat dash[] = {6, 3};
             CGContextSetLineDash(c, 2, dash, 2);
             CGContextSetLineWidth(c, 3);
             CGContextSetRGBStrokeColor(c, 1, 0, 0, 0.8);
             CGContextMoveToPoint(c, 5, 5);
             CGContextAddLineToPoint(c, 95, 30);
             CGContextAddLineToPoint(c, 20, 45);
             CGContextStrokePath(c);
         },
         [](cairo_t* c) {
             const double dash[] = {6, 3};
             cairo_set_dash(c, dash, 2, 2);
             cairo_set_line_width(c, 3);
             cairo_set_source_rgba(c, 1, 0, 0, 0.8);
             cairo_move_to(c, 5, 5);
             cairo_line_to(c, 95, 30);
             cairo_line_to(c, 20, 45);
             cairo_stroke(c);
         }},
        {"joins and caps",
         [](CGContextRef c) {
             // A square cap runs half the line width past each end, here 4 units, while the round
             // join shapes the peak at (50, 40).
             CGContextSetLineWidth(c, 8);
             CGContextSetLineJoin(c, kCGLineJoinRound);
             CGContextSetLineCap(c, kCGLineCapSquare);
             CGContextMoveToPoint(c, 10, 10);
             CGContextAddLineToPoint(c, 50, 40);
             CGContextAddLineToPoint(c, 90, 10);
             CGContextStrokePath(c);
         },
         [](cairo_t* c) {
             cairo_set_line_width(c, 8);
             cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
             cairo_set_line_cap(c, CAIRO_LINE_CAP_SQUARE);
             cairo_set_source_rgba(c, 0, 0, 0, 1);
             cairo_move_to(c, 10, 10);
             cairo_line_to(c, 50, 40);
             cairo_line_to(c, 90, 10);
             cairo_stroke(c);
         }},
        {"even-odd fill",
         [](CGContextRef c) {
             // The inner rectangle lies wholly within the outer one and both run the same way
             // round. Its points are enclosed twice, an even count, so they stay empty; the
             // nonzero rule would have filled them.
             CGContextAddRect(c, CGRect{{10, 5}, {80, 40}});
             CGContextAddRect(c, CGRect{{30, 15}, {40, 20}});
             CGContextEOFillPath(c);
         },
         [](cairo_t* c) {
             cairo_set_source_rgba(c, 0, 0, 0, 1);
             cairo_rectangle(c, 10, 5, 80, 40);
             cairo_rectangle(c, 30, 15, 40, 20);
             cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
             cairo_fill(c);
         }},
        {"even-odd clip",
         [](CGContextRef c) {
             // The rectangle's corners lie inside the ellipse, so the clip is an ellipse with a
             // rectangular hole. The fill that follows covers the whole canvas and gets its shape
             // from the clip alone.
             CGContextAddEllipseInRect(c, CGRect{{10, 5}, {80, 40}});
             CGContextAddRect(c, CGRect{{30, 15}, {40, 20}});
             CGContextEOClip(c);
             CGContextSetRGBFillColor(c, 0, 0.5, 0, 1);
             CGContextFillRect(c, CGRect{{0, 0}, {100, 50}});
         },
         [](cairo_t* c) {
             // The usual control-point distance for a quarter circle drawn as one cubic curve, as
             // a fraction of the radius. The ellipse has its centre at (50, 25) and radii 40 and
             // 20, so the first control point is at y = 25 + 20 × 0.5523 ≈ 36.05. Exact equality
             // needs the same four curves that Quartz adds.
             const double k = 0.5522847498307936;
             cairo_move_to(c, 90, 25);
             cairo_curve_to(c, 90, 25 + 20 * k, 50 + 40 * k, 45, 50, 45);
             cairo_curve_to(c, 50 - 40 * k, 45, 10, 25 + 20 * k, 10, 25);
             cairo_curve_to(c, 10, 25 - 20 * k, 50 - 40 * k, 5, 50, 5);
             cairo_curve_to(c, 50 + 40 * k, 5, 90, 25 - 20 * k, 90, 25);
             cairo_close_path(c);
             cairo_rectangle(c, 30, 15, 40, 20);
             cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
             cairo_clip(c);
             cairo_set_source_rgba(c, 0, 0.5, 0, 1);
             cairo_rectangle(c, 0, 0, 100, 50);
             cairo_fill(c);
         }},
        {"transforms",
         [](CGContextRef c) {
             // Each call acts before the earlier ones on a point, so points are scaled, then
             // rotated, then moved: (20, 0) becomes (30, 0), then about (28.66, 8.87), then
             // (58.66, 18.87). The pen is transformed as well, so a width of 2 comes out as 3
             // along the scaled x axis and 1.6 along y.
             CGContextTranslateCTM(c, 30, 10);
             CGContextRotateCTM(c, 0.3);
             CGContextScaleCTM(c, 1.5, 0.8);
             CGContextSetLineWidth(c, 2);
             CGContextStrokeRect(c, CGRect{{0, 0}, {20, 10}});
             CGContextFillRect(c, CGRect{{25, 5}, {10, 10}});
         },
         [](cairo_t* c) {
             cairo_translate(c, 30, 10);
             cairo_rotate(c, 0.3);
             cairo_scale(c, 1.5, 0.8);
             cairo_set_source_rgba(c, 0, 0, 0, 1);
             cairo_set_line_width(c, 2);
             corners(c, 0, 0, 20, 10);
             cairo_stroke(c);
             corners(c, 25, 5, 10, 10);
             cairo_fill(c);
         }},
        {"blend modes",
         [](CGContextRef c) {
             // Both later rectangles lie partly on the orange and partly on empty pixels, so each
             // mode meets an opaque and a transparent backdrop. Where multiply meets the orange,
             // red is 0.3 × 1 + 0.7 × (1 × 0.2) = 0.44. The difference fill keeps the colour set
             // for multiply.
             CGContextSetRGBFillColor(c, 1, 0.5, 0, 1);
             CGContextFillRect(c, CGRect{{10, 10}, {50, 30}});
             CGContextSetBlendMode(c, kCGBlendModeMultiply);
             CGContextSetRGBFillColor(c, 0.2, 0.6, 1, 0.7);
             CGContextFillRect(c, CGRect{{40, 0}, {50, 30}});
             CGContextSetBlendMode(c, kCGBlendModeDifference);
             CGContextFillRect(c, CGRect{{0, 20}, {30, 30}});
         },
         [](cairo_t* c) {
             cairo_set_source_rgba(c, 1, 0.5, 0, 1);
             cairo_rectangle(c, 10, 10, 50, 30);
             cairo_fill(c);
             cairo_set_operator(c, CAIRO_OPERATOR_MULTIPLY);
             cairo_set_source_rgba(c, 0.2, 0.6, 1, 0.7);
             cairo_rectangle(c, 40, 0, 50, 30);
             cairo_fill(c);
             cairo_set_operator(c, CAIRO_OPERATOR_DIFFERENCE);
             cairo_rectangle(c, 0, 20, 30, 30);
             cairo_fill(c);
         }},
        {"layers",
         [](CGContextRef c) {
             // The alpha belongs to the finished layer, not to the fills within it. Blue therefore
             // hides red completely where they overlap, and the result is then halved once;
             // applying the alpha to the fills too would leave a quarter.
             CGContextSetAlpha(c, 0.5);
             CGContextBeginTransparencyLayer(c, nullptr);
             CGContextSetRGBFillColor(c, 1, 0, 0, 1);
             CGContextFillRect(c, CGRect{{10, 10}, {40, 30}});
             CGContextSetRGBFillColor(c, 0, 0, 1, 1);
             CGContextFillRect(c, CGRect{{30, 0}, {40, 30}});
             CGContextEndTransparencyLayer(c);
         },
         [](cairo_t* c) {
             cairo_push_group(c);
             cairo_set_source_rgba(c, 1, 0, 0, 1);
             cairo_rectangle(c, 10, 10, 40, 30);
             cairo_fill(c);
             cairo_set_source_rgba(c, 0, 0, 1, 1);
             cairo_rectangle(c, 30, 0, 40, 30);
             cairo_fill(c);
             cairo_pop_group_to_source(c);
             cairo_paint_with_alpha(c, 0.5);
         }},
        {"images",
         [](CGContextRef c) {
             auto image = quartersImage();
             CGContextDrawImage(c, CGRect{{10, 10}, {4, 4}}, image.get());
             // Set after the first image, which is drawn one pixel to one. The second is stretched
             // 8 times across and 4 times down, where smoothing would blur the edges between the
             // quarters.
             CGContextSetInterpolationQuality(c, kCGInterpolationNone);
             CGContextDrawImage(c, CGRect{{50, 10}, {32, 16}}, image.get());
         },
         [](cairo_t* c) {
             // The cast satisfies cairo's signature; the surface serves purely as a source, so the
             // constant array is not written to.
             cairo_surface_t* image = cairo_image_surface_create_for_data(
                 reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(kQuarters)), CAIRO_FORMAT_ARGB32, 4, 4, 16);
             cairo_save(c);
             // 14 is the rectangle's top edge, 10 + 4. Flipping y from there cancels the flip of
             // the surrounding space and puts the image's first row on top. The second image does
             // the same from 26 = 10 + 16.
             cairo_translate(c, 10, 14);
             cairo_scale(c, 1, -1);
             cairo_set_source_surface(c, image, 0, 0);
             cairo_paint(c);
             cairo_restore(c);
             cairo_translate(c, 50, 26);
             cairo_scale(c, 8, -4);
             cairo_set_source_surface(c, image, 0, 0);
             // The filter belongs to the pattern that cairo_set_source_surface has just created,
             // so it has to be set after that call and before the paint.
             cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
             cairo_paint(c);
             cairo_surface_destroy(image);
         }},
        {"arcs",
         [](CGContextRef c) {
             // The last argument of CGContextAddArc picks the direction, 1 for the decreasing
             // angle. The second arc starts at angle 2.8 on the smaller radius, so a straight line
             // joins it to the first arc's end; the path stays open at angle 0.2.
             CGContextSetLineWidth(c, 4);
             CGContextAddArc(c, 50, 25, 18, 0.2, 2.8, 0);
             CGContextAddArc(c, 50, 25, 10, 2.8, 0.2, 1);
             CGContextStrokePath(c);
         },
         [](cairo_t* c) {
             cairo_set_source_rgba(c, 0, 0, 0, 1);
             cairo_set_line_width(c, 4);
             cairo_arc(c, 50, 25, 18, 0.2, 2.8);
             cairo_arc_negative(c, 50, 25, 10, 2.8, 0.2);
             cairo_stroke(c);
         }},
    };
}

}  // namespace

// A new canvas for each scene keeps clips, transforms and pixels from carrying over. The buffer is
// read without a CGContextFlush, so the test also relies on drawing having reached the memory by
// then.
TEST(QuartzContext, ScenesMatchCairoDrawingThemDirectly) {
    for (const Scene& scene : scenes()) {
        Canvas canvas;
        scene.quartz(canvas.get());
        EXPECT_EQ(canvas.pixels, drawnByCairo(scene.cairo)) << scene.name;
    }
}

TEST(QuartzContext, FillsInAYUpSpaceWhoseFirstRowIsOnTop) {
    Canvas canvas;
    // Colours are stored premultiplied: alpha and red are 0.5 × 255, rounded to 128, and green is
    // 128 × 0.5 = 64. The square covers y from 0 to 10, which is the bottom ten rows.
    CGContextSetRGBFillColor(canvas.get(), 1, 128.0 / 255, 0, 0.5);
    CGContextFillRect(canvas.get(), CGRect{{0, 0}, {10, 10}});
    EXPECT_EQ(canvas.At(0, kHeight - 1), (std::vector<int>{0, 64, 128, 128}));
    EXPECT_EQ(canvas.At(0, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST(QuartzContext, ShadowsFallOffsetInDeviceSpaceAndBlur) {
    Canvas sharp;
    Owned<CGColorRef> black{CGColorCreate(rgbSpace().get(), std::vector<CGFloat>{0, 0, 0, 1}.data())};
    // A negative height moves the shadow down. The shape fills columns 20 to 39 and rows 10 to 29,
    // its shadow columns 30 to 49 and rows 20 to 39, so (25, 15) meets the shape alone, (45, 35)
    // the shadow alone and (15, 35) neither.
    CGContextSetShadowWithColor(sharp.get(), CGSize{10, -10}, 0, black.get());
    CGContextSetRGBFillColor(sharp.get(), 1, 0, 0, 1);
    CGContextFillRect(sharp.get(), CGRect{{20, 20}, {20, 20}});
    EXPECT_EQ(sharp.At(25, 15), (std::vector<int>{0, 0, 255, 255}));  // the shape itself
    EXPECT_EQ(sharp.At(45, 35), (std::vector<int>{0, 0, 0, 255}));    // its shadow, right and below
    EXPECT_EQ(sharp.At(15, 35), (std::vector<int>{0, 0, 0, 0}));

    Canvas blurred;
    // Without a colour of its own the shadow is black at one third alpha, hence the ceiling of 85.
    // Column 62 lies just outside the square, which ends at column 59, so what is there comes from
    // the blur; column 90 is beyond its reach.
    CGContextSetShadow(blurred.get(), CGSize{0, 0}, 8);
    CGContextFillRect(blurred.get(), CGRect{{40, 15}, {20, 20}});
    int edge = blurred.At(62, 25)[3];
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255 / 3 + 1);
    EXPECT_EQ(blurred.At(90, 25)[3], 0);

    Canvas none;  // a NULL colour turns the shadow off
    CGContextSetShadowWithColor(none.get(), CGSize{10, -10}, 0, nullptr);
    CGContextFillRect(none.get(), CGRect{{20, 20}, {20, 20}});
    EXPECT_EQ(none.At(45, 35)[3], 0);
}

TEST(QuartzContext, ClipsToAMaskAndBlendsPlusDarker) {
    const uint8_t halves[4] = {255, 255, 0, 0};  // a grey 4 × 1 mask, white on the left
    Owned<CFDataRef> bytes{CFDataCreate(nullptr, halves, 4)};
    Owned<CGDataProviderRef> provider{CGDataProviderCreateWithCFData(bytes.get())};
    // Each of the four samples is stretched over 25 columns, so the white half lets columns 0 to
    // 49 through. The probes at 10 and 90 stay well away from the boundary.
    Owned<CGImageRef> mask{CGImageCreate(4, 1, 8, 8, 4, greySpace().get(), kCGImageAlphaNone, provider.get(), nullptr,
                                         false, kCGRenderingIntentDefault)};
    Canvas clipped;
    CGContextClipToMask(clipped.get(), CGRect{{0, 0}, {100, 50}}, mask.get());
    CGContextFillRect(clipped.get(), CGRect{{0, 0}, {100, 50}});
    EXPECT_EQ(clipped.At(10, 25)[3], 255);
    EXPECT_EQ(clipped.At(90, 25)[3], 0);

    Canvas darker;
    CGContextSetRGBFillColor(darker.get(), 0.6, 0.6, 0.6, 1);
    CGContextFillRect(darker.get(), CGRect{{0, 0}, {100, 50}});
    CGContextSetBlendMode(darker.get(), kCGBlendModePlusDarker);
    CGContextSetRGBFillColor(darker.get(), 0.7, 0.7, 0.7, 1);
    CGContextFillRect(darker.get(), CGRect{{0, 0}, {50, 50}});
    // 0.3 × 255 is 76.5, so rounding may go either way and a difference of 1 is allowed. The
    // untouched 0.6 is exactly 153.
    EXPECT_NEAR(darker.At(10, 10)[0], 77, 1);   // 0.6 + 0.7 − 1 = 0.3
    EXPECT_EQ(darker.At(90, 10)[0], 153);       // left alone outside the shape
}

TEST(QuartzContext, AnswersItsPathClipAndSpaces) {
    Canvas canvas;
    CGContextRef c = canvas.get();
    CGRect whole = CGContextGetClipBoundingBox(c);
    EXPECT_EQ(whole.size.width, 100);
    EXPECT_EQ(whole.size.height, 50);
    // From here user units are two pixels wide. The clip box and path below are nevertheless
    // answered in user units: the clip spans 20 pixels but reports a size of 10.
    CGContextScaleCTM(c, 2, 2);
    CGRect device = CGContextConvertRectToDeviceSpace(c, CGRect{{1, 1}, {2, 2}});
    EXPECT_EQ(device.origin.x, 2);
    EXPECT_EQ(device.size.width, 4);
    CGRect back = CGContextConvertRectToUserSpace(c, device);
    EXPECT_EQ(back.origin.y, 1);
    CGContextClipToRect(c, CGRect{{5, 5}, {10, 10}});
    CGRect box = CGContextGetClipBoundingBox(c);
    EXPECT_EQ(box.origin.x, 5);
    EXPECT_EQ(box.size.height, 10);

    CGContextMoveToPoint(c, 1, 2);
    CGContextAddLineToPoint(c, 11, 7);
    CGPoint current = CGContextGetPathCurrentPoint(c);
    EXPECT_EQ(current.x, 11);
    EXPECT_EQ(current.y, 7);
    EXPECT_EQ(CGContextGetPathBoundingBox(c).size.width, 10);
    // (6, 4.5) is the midpoint of the line. (6, 8) lies 3.5 above it, far outside the half unit
    // that a line of the initial width covers to each side.
    EXPECT_TRUE(CGContextPathContainsPoint(c, CGPoint{6, 4.5}, kCGPathStroke));
    EXPECT_FALSE(CGContextPathContainsPoint(c, CGPoint{6, 8}, kCGPathStroke));
    // Painting consumes the path, which is why the questions about it have to come first.
    CGContextStrokePath(c);
    EXPECT_TRUE(CGContextIsPathEmpty(c));
}

TEST(QuartzContext, ReplacesAPathWithTheOutlineOfItsStroke) {
    Canvas canvas;
    CGContextRef c = canvas.get();
    // The width must be set before the replacement, which turns it into geometry. The horizontal
    // arm then covers y from 20 to 30 and the vertical one x from 45 to 55, giving a box 55 - 10 =
    // 45 wide; (30, 29) is inside the band and (30, 31) just past it.
    CGContextSetLineWidth(c, 10);
    CGContextMoveToPoint(c, 10, 25);
    CGContextAddLineToPoint(c, 50, 25);
    CGContextAddLineToPoint(c, 50, 45);
    CGContextReplacePathWithStrokedPath(c);
    CGRect box = CGContextGetPathBoundingBox(c);
    EXPECT_NEAR(box.origin.x, 10, 1e-9);
    EXPECT_NEAR(box.origin.y, 20, 1e-9);
    EXPECT_NEAR(box.size.width, 45, 1e-9);  // the miter reaches the corner's outside
    EXPECT_TRUE(CGContextPathContainsPoint(c, CGPoint{30, 29}, kCGPathFill));
    EXPECT_FALSE(CGContextPathContainsPoint(c, CGPoint{30, 31}, kCGPathFill));
    CGContextFillPath(c);
    EXPECT_EQ(canvas.At(30, kHeight - 25)[3], 255);
}

TEST(QuartzContext, TheOutlineOfADashedStrokeLeavesTheGapsOut) {
    Canvas canvas;
    CGContextRef c = canvas.get();
    const CGFloat dash[] = {10, 5};
    CGContextSetLineDash(c, 0, dash, 2);
    CGContextSetLineWidth(c, 4);
    // The dashes run from (10, 10) along the bottom edge first: on for 0 to 10, off to 15, on to
    // 25, off to 30, then on to 40. (15, 10) is at distance 5, (22, 10) at 12, and (40, 17) at 30
    // + 7 = 37, in the dash beginning at the corner.
    CGContextAddRect(c, CGRect{{10, 10}, {30, 30}});
    CGContextReplacePathWithStrokedPath(c);
    EXPECT_TRUE(CGContextPathContainsPoint(c, CGPoint{15, 10}, kCGPathFill));
    EXPECT_FALSE(CGContextPathContainsPoint(c, CGPoint{22, 10}, kCGPathFill));   // the first gap
    EXPECT_TRUE(CGContextPathContainsPoint(c, CGPoint{40, 17}, kCGPathFill));    // dashed on round the corner
    EXPECT_FALSE(CGContextPathContainsPoint(c, CGPoint{25, 25}, kCGPathFill));
}

TEST(QuartzContext, ARefusedMatrixOrDashLeavesTheContextDrawing) {
    Canvas canvas;
    CGContextRef c = canvas.get();
    CGContextSaveGState(c);
    // A scale of zero cannot be inverted, and an all-zero dash has no length. Given either, cairo
    // puts its context into an error state in which later calls do nothing, so the fill at the end
    // shows that neither got that far. The save and restore confine the matrix to the stroke.
    CGContextScaleCTM(c, 0, 0);
    CGContextStrokeRect(c, CGRect{{0, 0}, {10, 10}});
    CGContextRestoreGState(c);
    const CGFloat zeros[] = {0, 0};
    CGContextSetLineDash(c, 0, zeros, 2);
    CGContextFillRect(c, CGRect{{0, 0}, {10, 10}});
    EXPECT_EQ(canvas.At(5, kHeight - 5)[3], 255);
}

TEST(BitmapContext, DrawsEachFormatInPlaceOrThroughItsShadow) {
    struct Case {
        const char* name;
        bool grey;
        size_t bytesPerPixel;
        uint32_t info;
        // May be shorter than the pixel: the format without alpha lists three bytes, because the
        // value of the skipped fourth is not part of the promise.
        std::vector<int> red;  // the bytes of an opaque red pixel
    };
    // The same red gives different bytes by layout. Alpha-only keeps just the coverage, 255, and
    // grey keeps red's share of the brightness, about 0.3 of 255.
    const Case cases[] = {
        {"cairo's ARGB", false, 4, kCairoPixels, {0, 0, 255, 255}},
        {"no alpha", false, 4, kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little, {0, 0, 255}},
        {"RGBA bytes", false, 4, kCGImageAlphaPremultipliedLast, {255, 0, 0, 255}},
        {"ARGB bytes", false, 4, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Big, {255, 255, 0, 0}},
        {"alpha only", false, 1, kCGImageAlphaOnly, {255}},
        {"grey", true, 1, kCGImageAlphaNone, {77}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels(10 * 10 * c.bytesPerPixel, 0);
        Owned<CGContextRef> context{CGBitmapContextCreate(pixels.data(), 10, 10, 8, 10 * c.bytesPerPixel,
                                                          c.grey ? greySpace().get() : rgbSpace().get(), c.info)};
        ASSERT_NE(context.get(), nullptr) << c.name;
        CGContextSetRGBFillColor(context.get(), 1, 0, 0, 1);
        // Half the height in y-up space fills rows 5 to 9, so the buffer's last pixel is painted
        // and its first is not. A format drawn upside down would fail both checks.
        CGContextFillRect(context.get(), CGRect{{0, 0}, {10, 5}});
        std::vector<int> last(pixels.end() - c.bytesPerPixel, pixels.end());
        last.resize(c.red.size());
        EXPECT_EQ(last, c.red) << c.name;
        EXPECT_EQ(pixels[0], 0) << c.name << ": the top row stays empty";
        EXPECT_EQ(CGBitmapContextGetBitsPerPixel(context.get()), c.bytesPerPixel * 8) << c.name;
    }
}

TEST(BitmapContext, RefusesWhatItCannotDrawSafely) {
    std::vector<uint8_t> pixels(4000);
    struct Case {
        const char* name;
        size_t width, height, bitsPerComponent, bytesPerRow;
        uint32_t info;
    };
    // An ordinary row needs 10 × 4 = 40 bytes, so 39 is one short. size_t(-10) is enormous, yet
    // taken as a signed number it would make a row of -40 bytes that appears to fit. In the last
    // case the rows are long enough, but 30000 × 2^20 bytes is beyond what 32 bits can count; the
    // refusal has to come before the 4000-byte buffer is touched.
    const Case cases[] = {
        {"one-bit components", 10, 10, 1, 10, kCairoPixels},
        {"RGB without a fourth byte", 10, 10, 8, 30, kCGImageAlphaNone},
        {"alpha not premultiplied", 10, 10, 8, 40, kCGImageAlphaLast},
        {"rows too short", 10, 10, 8, 39, kCairoPixels},
        {"a negative size", size_t(-10), 10, 8, 40, kCairoPixels},
        {"rows past 32 bits", 10, 30000, 8, 1 << 20, kCairoPixels},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGBitmapContextCreate(pixels.data(), c.width, c.height, c.bitsPerComponent, c.bytesPerRow,
                                        rgbSpace().get(), c.info),
                  nullptr)
            << c.name;
}

TEST(BitmapContext, ImagesAreSnapshotsAndTheBufferIsDroppedWithTheContext) {
    // Static because the release callback becomes a plain function pointer and so cannot capture a
    // local.
    static int released = 0;
    auto* buffer = new std::vector<uint8_t>(16 * 4, 0);
    Owned<CGContextRef> context{CGBitmapContextCreateWithData(
        buffer->data(), 4, 4, 8, 16, rgbSpace().get(), kCairoPixels,
        [](void* info, void*) { delete static_cast<std::vector<uint8_t>*>(info), ++released; }, buffer)};
    CGContextFillRect(context.get(), CGRect{{0, 0}, {4, 4}});
    Owned<CGImageRef> image{CGBitmapContextCreateImage(context.get())};
    // Clearing after the image was made tells a copy from a view: the image must still have alpha
    // 255 while the buffer has 0.
    CGContextClearRect(context.get(), CGRect{{0, 0}, {4, 4}});
    Owned<CFDataRef> bytes{CGDataProviderCopyData(CGImageGetDataProvider(image.get()))};
    EXPECT_EQ(CFDataGetBytePtr(bytes.get())[3], 255);
    EXPECT_EQ((*buffer)[3], 0);
    // Drops the last reference to the context, whose callback deletes the vector, so buffer must
    // not be read after this. The image is still held here, so the count of 1 also shows that it
    // does not keep the buffer alive.
    context = Owned<CGContextRef>{};
    EXPECT_EQ(released, 1);
}

TEST(QuartzImage, MasksAndMaskingColoursLeavePixelsOut) {
    auto image = quartersImage();
    // A lowest and highest value for each of red, green and blue; a pixel within all three ranges
    // is left out. Pure red, 255, 0, 0, qualifies, while green fails on its first component.
    const CGFloat redOnly[] = {250, 255, 0, 5, 0, 5};
    Owned<CGImageRef> noRed{CGImageCreateWithMaskingColors(image.get(), redOnly)};
    // One byte a row, highest bit first: 0x50 is 0101 0000, so columns 1 and 3 are set. In an
    // image mask a set bit blocks paint.
    const uint8_t bits[4] = {0x50, 0x50, 0x50, 0x50};  // a 1-bit mask: columns 1 and 3 masked out
    Owned<CFDataRef> maskBytes{CFDataCreate(nullptr, bits, 4)};
    Owned<CGDataProviderRef> provider{CGDataProviderCreateWithCFData(maskBytes.get())};
    Owned<CGImageRef> mask{CGImageMaskCreate(4, 4, 1, 1, 1, provider.get(), nullptr, false)};
    ASSERT_TRUE(CGImageIsMask(mask.get()));
    Owned<CGImageRef> masked{CGImageCreateWithMask(image.get(), mask.get())};

    Canvas canvas;
    // 46 is 50 - 4, which puts the images at their own size in the top four rows, so image pixel
    // (x, 0) is found at buffer row 0.
    CGContextDrawImage(canvas.get(), CGRect{{0, 46}, {4, 4}}, noRed.get());
    CGContextDrawImage(canvas.get(), CGRect{{10, 46}, {4, 4}}, masked.get());
    CGContextSetRGBFillColor(canvas.get(), 0, 1, 0, 1);
    CGContextDrawImage(canvas.get(), CGRect{{20, 46}, {4, 4}}, mask.get());
    EXPECT_EQ(canvas.At(0, 0)[3], 0);     // red left out
    EXPECT_EQ(canvas.At(2, 0)[1], 255);   // green kept
    EXPECT_EQ(canvas.At(10, 0)[2], 255);  // shown where the mask is 0
    EXPECT_EQ(canvas.At(11, 0)[3], 0);
    EXPECT_EQ(canvas.At(20, 0), (std::vector<int>{0, 255, 0, 255}));  // the mask paints the fill colour
    EXPECT_EQ(canvas.At(21, 0)[3], 0);

    // A mask has no colour components to compare, and a three-component image cannot be
    // reinterpreted in a one-component space. Below, 4 bytes are offered where four rows of 16
    // need 64.
    EXPECT_EQ(CGImageCreateWithMaskingColors(mask.get(), redOnly), nullptr);
    EXPECT_EQ(CGImageCreateCopyWithColorSpace(image.get(), greySpace().get()), nullptr);
    Owned<CFDataRef> few{CFDataCreate(nullptr, bits, 4)};
    Owned<CGDataProviderRef> short_{CGDataProviderCreateWithCFData(few.get())};
    EXPECT_EQ(CGImageCreate(4, 4, 8, 32, 16, rgbSpace().get(), kCairoPixels, short_.get(), nullptr, true,
                            kCGRenderingIntentDefault),
              nullptr);
}

TEST(HIToolbox, TransformsAnImageOrRefusesWithParamErr) {
    auto image = quartersImage();
    struct Case {
        OptionBits code;
        int alpha, red;  // of the top-left pixel
    };
    // Disabled halves alpha and, the pixels being premultiplied, red along with it. Selected
    // halves the colour but keeps alpha, so the image gets darker rather than fainter.
    for (const Case& c : {Case{kHITransformNone, 255, 255}, Case{kHITransformDisabled, 127, 127},
                          Case{kHITransformSelected, 255, 127}}) {
        CGImageRef made = nullptr;
        ASSERT_EQ(HICreateTransformedCGImage(image.get(), c.code, &made), noErr) << c.code;
        // The caller owns the image handed back, so it is wrapped as soon as the call is known to
        // have succeeded.
        Owned<CGImageRef> held{made};
        Owned<CFDataRef> bytes{CGDataProviderCopyData(CGImageGetDataProvider(made))};
        EXPECT_EQ(CFDataGetBytePtr(bytes.get())[3], c.alpha) << c.code;
        EXPECT_EQ(CFDataGetBytePtr(bytes.get())[2], c.red) << c.code;
    }
    // A missing image and a code outside the three above are both refused, and the result pointer
    // stays null.
    CGImageRef none = nullptr;
    EXPECT_EQ(HICreateTransformedCGImage(nullptr, 0, &none), paramErr);
    EXPECT_EQ(HICreateTransformedCGImage(image.get(), 2, &none), paramErr);
    EXPECT_EQ(none, nullptr);
}
