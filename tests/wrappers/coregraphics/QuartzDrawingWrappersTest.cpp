/*
 * Draws through the Quartz context and image wrappers and checks the resulting pixels byte by
 * byte. Drawing goes to a buffer owned by the test, to a bitmap context with its own buffer, or to
 * a picture, and images taken from these are read back through their data provider. Quartz puts
 * the origin at the bottom left while memory starts with the top row, so y values and row numbers
 * run in opposite directions. Further tests cover wrappers without a context or image, arguments
 * checked before Quartz sees them, and the balance of retain counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Send.h"
#include "tests/harness/SharedApplication.h"
#include "tests/wrappers/coregraphics/QuartzOwnership.h"
#include "wrappers/coregraphics/CGBitmapContext.h"
#include "wrappers/coregraphics/CGContext.h"
#include "wrappers/coregraphics/CGContextGraphicsPort.h"
#include "wrappers/coregraphics/CGImage.h"

using namespace CoreGraphics;
using CoreFoundation::Owned;
using framework::New;
using framework::Ref;

namespace {

// Alpha first in a little-endian 32-bit word lands last in memory, so the bytes of a pixel read
// blue, green, red, alpha, with the colours multiplied by alpha.
constexpr int32_t kCairoPixels = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

// A native context of cairo's pixels on a buffer of the test's own.
struct NativeCanvas {
    // Must stay declared before the context: members are destroyed in reverse order, so the
    // context that draws into this buffer goes first. The vector starts as zeros, which is fully
    // transparent.
    std::vector<uint8_t> pixels;
    Owned<CGContextRef> context;
    NativeCanvas(int width, int height) : pixels(std::size_t(width) * height * 4) {
        // The local space may be released at the end of the constructor, because the context keeps
        // its own reference.
        Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
        context = Owned<CGContextRef>{CGBitmapContextCreate(pixels.data(), width, height, 8, width * 4, space.get(), kCairoPixels)};
    }
};

std::vector<uint8_t> bytesOf(const Ref<CGImage>& image) {
    // This local keeps the data alive while the raw byte pointers below are copied into the
    // vector. The image must not be null, as its provider is used unchecked.
    auto data = image->DataProvider()->CopyData();
    auto ref = static_cast<CFDataRef>(data->Reference());
    return std::vector<uint8_t>(CFDataGetBytePtr(ref), CFDataGetBytePtr(ref) + CFDataGetLength(ref));
}

// A 10 × 20 image whose top row is red and the rest blue, in cairo's pixels.
Ref<CGImage> redTopImage() {
    CGBitmapContext made(10, 20, nullptr, 0, 32, 0);  // rows of 10 × 32 ÷ 8 bytes suit 32-bit pixels
    EXPECT_TRUE(made.IsNULL());                        // … but bitmapInfo 0 is no format of 32-bit RGB
    NativeCanvas canvas(10, 20);
    CGContext drawn(canvas.context.get(), false);
    drawn.SetFillColor(framework::Color::RGB(0, 0, 255), 1);
    drawn.FillRect(CGRectMake(0, 0, 10, 20));
    drawn.SetFillColor(framework::Color::RGB(255, 0, 0), 1);
    // y = 19 is the topmost of 20 rows counted from the bottom, so the red row comes first in
    // memory. It is drawn after the blue fill, which would otherwise cover it.
    drawn.FillRect(CGRectMake(0, 19, 10, 1));
    // The Create function hands over a count, so the wrapper is told to own it. The image is a
    // snapshot and stays valid after the canvas is destroyed on return.
    return New<CGImage>(CGBitmapContextCreateImage(canvas.context.get()), true);
}

}  // namespace

TEST(CGBitmapContext, AGreyContextOfOneByteRowsDrawsAndCopiesASnapshot) {
    CGBitmapContext grey(100, 50, CGColorSpace::GenericGray(), 32, 8, 0);
    ASSERT_FALSE(grey.IsNULL());
    EXPECT_EQ(grey.Width(), 100);
    EXPECT_EQ(grey.Height(), 50);
    EXPECT_EQ(grey.BitsPerComponent(), 8);
    // 100 pixels × 8 bits ÷ 8 = 100 bytes, with no padding, which the index y * 100 + x below
    // relies on.
    EXPECT_EQ(grey.BytesPerRow(), 100);
    grey.SetFillColor(framework::Color::RGB(255, 255, 255), 1);
    grey.FillRect(CGRectMake(0, 0, 10, 10));
    auto image = grey.CopyImage();
    // Filling everything after the copy shows that the image doesn't follow later drawing.
    grey.FillRect(CGRectMake(0, 0, 100, 50));
    std::vector<uint8_t> bytes = bytesOf(image);
    ASSERT_EQ(bytes.size(), 5000u);
    // The white square covers y 0 to 9 from the bottom, which are rows 40 to 49 in memory.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(bytes[y * 100 + x], (y >= 40 && x < 10) ? 255 : 0) << x << ", " << y;
    // Each call makes a new image, so two snapshots never share a reference here.
    EXPECT_NE(grey.CopyImage()->Reference(), image->Reference());
}

TEST(CGBitmapContext, RowsTooShortForTheFormatGiveNoContext) {
    for (int32_t bits : {1, 8}) {
        // A refused context throws nothing. The wrapper is null, its width is 0, and the image and
        // colour space are nil Refs, so callers have to test for them.
        CGBitmapContext refused(10, 10, nullptr, 0, bits, 0);
        EXPECT_TRUE(refused.IsNULL()) << bits;
        EXPECT_EQ(refused.Width(), 0);
        EXPECT_FALSE(refused.CopyImage());
        EXPECT_FALSE(refused.ColorSpace());
    }
    CGBitmapContext negative(-10, 10, CGColorSpace::GenericGray(), 0, 8, 0);
    EXPECT_TRUE(negative.IsNULL());
}

TEST(CGBitmapContext, ItsBufferOutlivesTheWrapperWhileTheNativeContextLives) {
    Owned<CGContextRef> kept;
    {
        CGBitmapContext grey(10, 10, CGColorSpace::GenericGray(), 0, 8, 0);
        // The extra retain keeps the native context alive past the closing brace, where the
        // wrapper dies. The pixel buffer therefore has to be tied to the life of the native
        // context, not to the wrapper.
        kept = Owned<CGContextRef>{static_cast<CGContextRef>(const_cast<void*>(CFRetain(grey.Reference())))};
    }
    CGContextFillRect(kept.get(), CGRect{{0, 0}, {10, 10}});  // writes into live memory, as the sanitizer sees
    EXPECT_EQ(static_cast<uint8_t*>(CGBitmapContextGetData(kept.get()))[0], 0);
}

TEST(CGContext, AFrameworkColourFillsAsCairoPixels) {
    NativeCanvas canvas(10, 10);
    CGContext context(canvas.context.get(), false);
    context.SetFillColor(framework::Color::RGB(0xff, 0x80, 0x00), 0.5);
    context.FillRect(CGRectMake(0, 0, 10, 10));
    // In the order blue, green, red, alpha: 0 stays 0, 0x80 is 128 and halves to 64, 0xff halves
    // to 127.5 and rounds to 128, and so does the alpha.
    EXPECT_EQ(std::vector<int>(canvas.pixels.begin(), canvas.pixels.begin() + 4), (std::vector<int>{0, 64, 128, 128}));
}

TEST(CGContext, ConvertsSpacesAndAnswersItsClip) {
    CGBitmapContext context(100, 50, CGColorSpace::GenericGray(), 0, 8, 0);
    CGRect whole = context.ClipBoundingBox();
    EXPECT_EQ(std::vector<double>({whole.origin.x, whole.origin.y, whole.size.width, whole.size.height}),
              (std::vector<double>{0, 0, 100, 50}));
    // The clip is read back before the scale is changed, because the box is given in user space:
    // after ScaleCTM(2, 2) the same clip would read 5, 5, 10, 10.
    context.ClipToRect(CGRectMake(10, 10, 20, 20));
    CGRect clipped = context.ClipBoundingBox();
    EXPECT_EQ(std::vector<double>({clipped.origin.x, clipped.origin.y, clipped.size.width, clipped.size.height}),
              (std::vector<double>{10, 10, 20, 20}));
    context.ScaleCTM(2, 2);
    // The scale of 2 applies to origin and size alike: 1, 1, 2, 2 becomes 2, 2, 4, 4.
    Cocoa::NSRect device = context.ConvertToDeviceSpace({{1, 1}, {2, 2}});
    EXPECT_EQ(std::vector<double>({device.origin.x, device.origin.y, device.size.width, device.size.height}),
              (std::vector<double>{2, 2, 4, 4}));
    EXPECT_EQ(context.CTM().a, 2);
}

TEST(CGContext, WithoutAContextAnswersItsFallbacks) {
    CGContext none;
    CGRect null = CoreGraphics::CGRectNull();
    // Both origins are infinite, and equal infinities compare equal, so this holds without a
    // tolerance.
    EXPECT_EQ(none.ClipBoundingBox().origin.x, null.origin.x);
    EXPECT_EQ(none.PathBoundingBox().size.width, null.size.width);
    // The fallback transform is the identity, whose a is 1; an all-zero matrix would collapse
    // whatever is mapped through it.
    EXPECT_EQ(none.CTM().a, 1);
    EXPECT_EQ(none.PathCurrentPoint().x, 0);
    Cocoa::NSRect zeros = none.ConvertToDeviceSpace({{1, 2}, {3, 4}});
    EXPECT_EQ(zeros.origin.x + zeros.origin.y + zeros.size.width + zeros.size.height, 0);
    // As with a null path, the answer without a context is false, though there is no path.
    EXPECT_FALSE(none.IsPathEmpty());
    EXPECT_FALSE(none.PathContainsPoint(CGPointMake(0, 0), kCGPathFill));
    none.FillRect(CGRectMake(0, 0, 1, 1));
    none.AddLines(std::vector<CGPoint>{});
    none.SetLineWidth(2);  // unguarded: reaches Quartz with no context
}

TEST(CGContext, ArrayAndWidthArgumentsAreCheckedBeforeQuartz) {
    NativeCanvas canvas(10, 10);
    CGContext context(canvas.context.get(), false);
    EXPECT_THROW(context.AddLines(std::nullopt), framework::NilObjectException);
    EXPECT_THROW(context.SetLineDash(0, std::nullopt, 0), framework::NilObjectException);
    // A nil pattern throws once there are components to go with it; with the empty array on the
    // next line the call returns before the pattern matters.
    EXPECT_THROW(context.SetFillPattern(nullptr, std::vector<double>{1}), framework::NilObjectException);
    context.SetFillPattern(nullptr, std::vector<double>{});  // empty components set nothing
    context.SetLineDash(0, std::vector<double>{2}, 9);        // never more lengths than given
    // Widths of 0 and below must draw nothing, which the alpha byte confirms. Row 7 from the top
    // is y = 2 from the bottom, so (7 * 10 + 2) * 4 + 3 = 291 is the alpha at the rectangle's
    // lower left corner.
    context.StrokeRect(CGRectMake(2, 2, 6, 6), 0);
    context.StrokeRect(CGRectMake(2, 2, 6, 6), -1);
    EXPECT_EQ(canvas.pixels[(7 * 10 + 2) * 4 + 3], 0);
    context.StrokeRect(CGRectMake(2, 2, 6, 6), 1);
    EXPECT_GT(canvas.pixels[(7 * 10 + 2) * 4 + 3], 0);
    context.SetLineDash(0, std::vector<double>{}, 0);  // solid again
    context.AddLines(std::vector<CGPoint>{CGPointMake(1, 1), CGPointMake(5, 5)});
    EXPECT_FALSE(context.IsPathEmpty());
    // Turns the line into the outline of its stroke. The point (3, 3.2) is 0.2 ÷ √2 ≈ 0.14 away
    // from the line, less than half the default width of 1, so it lies inside the outline.
    context.ReplacePathWithStrokedPath();
    EXPECT_TRUE(context.PathContainsPoint(CGPointMake(3, 3.2), kCGPathFill));
}

TEST(CGContextGraphicsPort, DrawsOnAPictureAndHoldsTheContextWhileItLives) {
    auto picture = New<framework::gui::Picture>(20, 10);
    auto graphics = picture->Graphics();
    // The picture returns the same Graphics at each call, so drawing through one shows up for all
    // holders.
    EXPECT_EQ(picture->Graphics(), graphics);
    // The handle kind 5 yields the native context, while 0 yields none. The pointer is used below
    // without a retain, so graphics must stay alive.
    auto quartz = static_cast<CGContextRef>(graphics->Handle(5));
    ASSERT_NE(quartz, nullptr);
    EXPECT_EQ(graphics->Handle(0), nullptr);
    CFIndex before = CFGetRetainCount(quartz);
    {
        CGContextGraphicsPort port(graphics);
        // The port holds one count of its own while it lives and gives it back at the closing
        // brace, so the context can't vanish under it.
        EXPECT_EQ(CFGetRetainCount(quartz), before + 1);
        port.SetFillColor(framework::Color::RGB(255, 0, 0), 1);
        port.FillRect(CGRectMake(0, 0, 20, 10));
    }
    EXPECT_EQ(CFGetRetainCount(quartz), before);
    auto image = CGImage::NewCGImage(picture);
    std::vector<uint8_t> bytes = bytesOf(image);
    EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + 4), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_THROW(CGContextGraphicsPort(Ref<framework::gui::Graphics>()), framework::NilObjectException);
    // A nil picture gives a nil image, whereas nil graphics above throws.
    EXPECT_FALSE(CGImage::NewCGImage(nullptr));
}

TEST(CGImage, BecomesPicturesCocoaImagesMasksAndControlRenderings) {
    testing_support::SharedApplication();
    auto image = redTopImage();
    auto picture = image->MakePicture();
    EXPECT_EQ(picture->Width(), 10);
    EXPECT_EQ(picture->Height(), 20);
    std::vector<uint8_t> drawn = bytesOf(CGImage::NewCGImage(picture));
    EXPECT_EQ(std::vector<int>(drawn.begin(), drawn.begin() + 4), (std::vector<int>{0, 0, 255, 255}));
    // A row is 10 × 4 = 40 bytes, so offset 40 is the blue byte of the second row's first pixel.
    EXPECT_EQ(drawn[40 + 0], 255);  // the second row is blue

    auto cocoa = image->MakeNSImage();
    ASSERT_NE(cocoa->id(), nullptr);
    auto size = objc::send<Cocoa::NSSize>(cocoa->id(), "size");
    EXPECT_EQ(size.width, 10);
    EXPECT_EQ(size.height, 20);
    objc::Id rep = objc::send<objc::Id>(objc::send<objc::Id>(cocoa->id(), "representations"), "objectAtIndex:", objc::NSUInteger{0});
    const uint8_t* rgba = objc::send<const uint8_t*>(rep, "bitmapData");
    // The Cocoa representation stores red, green, blue, alpha, so the same red pixel reads 255, 0,
    // 0, 255 here and 0, 0, 255, 255 above.
    EXPECT_EQ(std::vector<int>(rgba, rgba + 4), (std::vector<int>{255, 0, 0, 255}));

    auto mask = image->CreateMask();
    EXPECT_TRUE(mask->IsMask());
    EXPECT_EQ(mask->Width(), 10);
    EXPECT_EQ(mask->Height(), 20);
    for (auto transformed : {image->TransformNone(), image->TransformDisabled(), image->TransformSelected()}) {
        ASSERT_TRUE(transformed);
        EXPECT_EQ(transformed->Width(), 10);
    }
    // A null image has no size to make a picture of; this throws, where CreateMask on a null image
    // returns nil.
    EXPECT_THROW(New<CGImage>()->MakePicture(), framework::OutOfBoundsException);
}

TEST(CGImage, DerivesCopiesAndMaskedImagesOrNothing) {
    auto image = redTopImage();
    CGImage none;
    EXPECT_EQ(none.Width() + none.Height() + none.BitsPerComponent() + none.BitsPerPixel() + none.BytesPerRow(), 0);
    EXPECT_FALSE(none.IsMask());
    EXPECT_FALSE(none.CreateMask());
    EXPECT_TRUE(CGImage(New<CGImage>()).IsNULL());
    EXPECT_FALSE(CGImage(image, Ref<CGColorSpace>()).IsNULL());  // a nil space: a plain copy
    EXPECT_FALSE(CGImage(image, Ref<CGImage>()).IsNULL());       // a nil mask: a plain copy
    // Without a source image there is nothing to copy, so a valid mask doesn't help.
    EXPECT_TRUE(CGImage(Ref<CGImage>(), image).IsNULL());

    auto rgb = CGColorSpace::DeviceRGB();
    auto red = New<CGColor>(rgb, std::optional<std::vector<double>>({1, 0, 0, 1}));
    auto grey = New<CGColor>(CGColorSpace::GenericGray(), std::optional<std::vector<double>>({1, 1}));
    EXPECT_FALSE(CGImage(image, red, Ref<CGColor>()).IsNULL());  // a nil colour: a plain copy
    EXPECT_TRUE(CGImage(image, red, grey).IsNULL());             // different component counts
    EXPECT_TRUE(CGImage(image, grey, grey).IsNULL());            // fewer than the image's components
    // The two colours are the lower and upper bound of a range for each component. With red for
    // both, just pixels of exactly 255, 0, 0 are left out.
    auto noRed = New<CGImage>(image, red, red);
    ASSERT_FALSE(noRed->IsNULL());
    // The canvas starts transparent, so a pixel the image leaves out keeps alpha 0, while the blue
    // row below brings its alpha of 255.
    NativeCanvas canvas(10, 20);
    CGContext(canvas.context.get(), false).DrawImage(noRed, CGRectMake(0, 0, 10, 20));
    EXPECT_EQ(canvas.pixels[3], 0);           // the red row is left out: ranges count in 0-255 samples
    EXPECT_EQ(canvas.pixels[40 + 3], 255);
}

// One row per class: a wrapper of a native reference, borrowed or taken over, gives back what it held.
TEST(CoreGraphicsOwnership, EveryDrawingWrapperLeavesTheCountAsItFoundIt) {
    NativeCanvas canvas(10, 20);
    auto image = redTopImage();
    // A borrowed pointer, valid for the table because image stays in scope until the end of the
    // test.
    const void* imageRef = image->Reference();
    quartz_ownership::ExpectBalanced({
        {"CGContext", canvas.context.get(), [](const void* r, bool owns) { CGContext w(r, owns); }},
        {"CGContext drawing", canvas.context.get(),
         [&](const void* r, bool owns) { CGContext(r, owns).DrawImage(image, CGRectMake(0, 0, 1, 1)); }},
        {"CGImage", imageRef, [](const void* r, bool owns) { CGImage w(r, owns); }},
        {"CGImage copy", imageRef, [](const void* r, bool owns) { CGImage(New<CGImage>(r, owns)); }},
        {"CGImage derived", imageRef,
         [](const void* r, bool owns) {
             auto held = New<CGImage>(r, owns);
             // The results are dropped at once, so each of these calls has to release whatever it
             // took from the image, or the count at the end is off.
             held->ColorSpace();
             held->DataProvider();
             held->CreateMask();
             held->TransformDisabled();
             held->MakePicture();
         }},
    });
    {
        // Checked apart from the table because this wrapper makes its native context itself
        // instead of being given one. Its count must be 1 from the start, and the same goes for
        // the image it copies.
        CGBitmapContext bitmap(4, 4, CGColorSpace::GenericGray(), 0, 8, 0);
        EXPECT_EQ(bitmap.RefCount(), 1);
        auto space = bitmap.ColorSpace();
        auto copy = bitmap.CopyImage();
        EXPECT_EQ(copy->RefCount(), 1);
    }
}
