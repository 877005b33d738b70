/*
 * Checks that text drawn through a Quartz font has the same pixels as cairo drawing from the same
 * font file. One helper shows a string in one or more pieces through a bitmap context, another
 * draws the whole string with cairo, and the tests compare the two buffers. Further tests ask the
 * font for its facts and try text whose size or matrix leaves nothing to draw. The tests share the
 * DejaVuSans entry of the font index, so that face has to be present.
 */
#include <cairo-ft.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/fonts/FaceFacts.h"

using CoreFoundation::Owned;

namespace {

constexpr int kWidth = 120, kHeight = 40;
constexpr uint32_t kCairoPixels = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

const fonts::Face& dejaVu() { return *fonts::FontIndex::Shared().ByPostScriptName("DejaVuSans"); }

// The call takes the reference by address, hence the local copy of the face's number.
Owned<CGFontRef> dejaVuFont() {
    uint32_t reference = dejaVu().reference;
    return Owned<CGFontRef>{CGFontCreateWithPlatformFont(&reference)};
}

std::string text(CFStringRef string) {
    // Zero-filled, so the result is a terminated string even if nothing gets written.
    char buffer[256] = {};
    CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8);
    return buffer;
}

// Red text at 24 points drawn by Quartz, one ShowText per piece, from (10, 12) in y-up space.
std::vector<uint8_t> drawnByQuartz(const std::vector<std::string>& pieces) {
    std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    Owned<CGContextRef> context{CGBitmapContextCreate(pixels.data(), kWidth, kHeight, 8, kWidth * 4, space.get(), kCairoPixels)};
    auto font = dejaVuFont();
    CGContextSetFont(context.get(), font.get());
    CGContextSetFontSize(context.get(), 24);
    CGContextSetRGBFillColor(context.get(), 1, 0, 0, 1);
    // Set once, before the loop: each CGContextShowText has to continue where the previous one
    // stopped. Resetting it for each piece would print them on top of one another.
    CGContextSetTextPosition(context.get(), 10, 12);
    for (const auto& piece : pieces) CGContextShowText(context.get(), piece.data(), piece.size());
    // Has to come before the pixels are returned, so that finished drawing is in the vector.
    CGContextFlush(context.get());
    return pixels;
}

// The same text drawn by cairo straight from the face's file.
std::vector<uint8_t> drawnByCairo(const char* utf8) {
    std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
    cairo_t* cairo = cairo_create(surface);
    // Must stay open while cairo draws from it; as a local it lasts until the function returns,
    // after cairoFace has been released.
    fonts::FreeTypeFace face = fonts::OpenFace(dejaVu());
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face.get(), 0);
    // The baseline is 12 above the bottom, row 40 - 12 = 28 from the top. The space is moved but
    // not flipped, because cairo's glyphs stand upright when y counts down.
    cairo_translate(cairo, 10, kHeight - 12);
    cairo_set_font_face(cairo, cairoFace);
    cairo_set_font_size(cairo, 24);
    cairo_set_source_rgba(cairo, 1, 0, 0, 1);
    cairo_show_text(cairo, utf8);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    cairo_font_face_destroy(cairoFace);
    return pixels;
}

TEST(QuartzFonts, FontOfAnATSReferenceAnswersItsFacts) {
    auto font = dejaVuFont();
    ASSERT_NE(font.get(), nullptr);
    EXPECT_EQ(CFGetTypeID(font.get()), CGFontGetTypeID());
    Owned<CFStringRef> name{CGFontCopyPostScriptName(font.get())};
    EXPECT_EQ(text(name.get()), "DejaVuSans");
    // The face has no variation axes, so both answers are null rather than empty collections.
    EXPECT_EQ(CGFontCopyVariationAxes(font.get()), nullptr);
    EXPECT_EQ(CGFontCopyVariations(font.get()), nullptr);
    // Type 42 wraps TrueType outlines such as this face has, and Type 3 can describe glyphs as
    // drawings; Type 1 needs outlines of its own kind.
    EXPECT_TRUE(CGFontCanCreatePostScriptSubset(font.get(), kCGFontPostScriptFormatType3));
    EXPECT_TRUE(CGFontCanCreatePostScriptSubset(font.get(), kCGFontPostScriptFormatType42));
    EXPECT_FALSE(CGFontCanCreatePostScriptSubset(font.get(), kCGFontPostScriptFormatType1));
    uint32_t unknown = 0xFFFFFFF;
    EXPECT_EQ(CGFontCreateWithPlatformFont(&unknown), nullptr);
    EXPECT_EQ(CGFontCreateWithPlatformFont(nullptr), nullptr);
}

TEST(QuartzFonts, ShowTextDrawsTheGlyphsCairoDrawsAndAdvances) {
    struct Case {
        std::vector<std::string> pieces;
        const char* utf8;
    };
    // In the last case 0xE9 would open a three-byte UTF-8 sequence but nothing follows it, so the
    // bytes are read as Latin-1, where it is é, encoded as C3 A9 on the cairo side.
    const Case cases[] = {
        {{"Hi"}, "Hi"},
        {{"H", "i"}, "Hi"},               // the position moves on by the advance
        {{"caf\xC3\xA9"}, "caf\xC3\xA9"},  // UTF-8
        {{"caf\xE9"}, "caf\xC3\xA9"},      // not UTF-8: Latin-1 bytes
    };
    for (const Case& c : cases) {
        auto quartz = drawnByQuartz(c.pieces);
        EXPECT_EQ(quartz, drawnByCairo(c.utf8)) << c.utf8;
        // Guards against two blank buffers passing as equal.
        EXPECT_NE(quartz, std::vector<uint8_t>(quartz.size(), 0)) << c.utf8;
    }
}

// A size of 0 or a flat text matrix draws nothing and leaves the context able to draw.
TEST(QuartzFonts, TextWithoutAnInvertibleSpaceDrawsNothing) {
    std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    Owned<CGContextRef> context{CGBitmapContextCreate(pixels.data(), kWidth, kHeight, 8, kWidth * 4, space.get(), kCairoPixels)};
    auto font = dejaVuFont();
    CGContextSetFont(context.get(), font.get());
    // Comes before the size is set, so it runs at the context's initial size. The size is given
    // next so that the second attempt fails to draw because of the matrix alone, which squeezes
    // each glyph into a point.
    CGContextShowText(context.get(), "Hi", 2);
    CGContextSetFontSize(context.get(), 24);
    CGContextSetTextMatrix(context.get(), {0, 0, 0, 0, 0, 0});
    CGContextShowText(context.get(), "Hi", 2);
    CGContextFlush(context.get());
    EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 0));
    // A single pixel is enough to show that the context still draws after both attempts.
    CGContextFillRect(context.get(), CGRect{{0, 0}, {1, 1}});
    CGContextFlush(context.get());
    EXPECT_NE(pixels, std::vector<uint8_t>(pixels.size(), 0));
}

}  // namespace
