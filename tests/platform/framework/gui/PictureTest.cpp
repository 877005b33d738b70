/*
 * Checks that a Picture's pixels agree however they are reached: through a Quartz context, a
 * copied CGImage, the native image or its Graphics. Contexts draw on the picture's own pixels,
 * whereas an image from CopyOSHandle is a snapshot that later drawing leaves alone. Quartz counts
 * y upwards from the bottom but the two pixel helpers count rows from the top, so each expected
 * position is flipped. The helpers also differ in byte order, so the same red reads differently
 * through each.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/corefoundation/Owned.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/gui/Picture.h"
#include "platform/objc/Send.h"
#include "tests/harness/SharedApplication.h"

using framework::New;
using framework::gui::Picture;
using CoreFoundation::Owned;

namespace {

// The B, G, R, A bytes of a Quartz image's pixel, counted from the top-left.
std::vector<int> pixelOf(CGImageRef image, std::size_t x, std::size_t y) {
    // The Copy function hands over a reference, which Owned releases once the four bytes have been
    // read out.
    Owned<CFDataRef> bytes{CGDataProviderCopyData(CGImageGetDataProvider(image))};
    // Steps by the image's own row length, since rows may be padded beyond width times 4. Pixel
    // (5, 3) lies three rows and 20 bytes in.
    const uint8_t* p = CFDataGetBytePtr(bytes.get()) + y * CGImageGetBytesPerRow(image) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The R, G, B, A bytes of a Cocoa image's first bitmap at a pixel counted from the top-left.
std::vector<int> nativePixelOf(objc::Id image, objc::NSInteger x, objc::NSInteger y) {
    objc::Id reps = objc::send<objc::Id>(image, "representations");
    objc::Id rep = objc::send<objc::Id>(reps, "objectAtIndex:", objc::NSUInteger{0});
    // bitmapData points into the representation itself, so nothing is released here and the values
    // are copied out before returning.
    const uint8_t* p = objc::send<const uint8_t*>(rep, "bitmapData") + y * objc::send<objc::NSInteger>(rep, "bytesPerRow") + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(Picture, SidesLieInOneTo32767) {
    // Each pair breaks one limit on one side: 0 and -1 are too small, 32768 is one too large. Both
    // constructors have to refuse them.
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 5}, std::pair{32768, 1}}) {
        EXPECT_THROW(Picture(w, h), framework::OutOfBoundsException) << w << " x " << h;
        EXPECT_THROW(Picture(w, h, 32), framework::OutOfBoundsException) << w << " x " << h;
    }
    Picture edge(32767, 1);
    EXPECT_EQ(edge.Width(), 32767);
}

TEST(Picture, ItsQuartzContextDrawsUpOnItsPixelsAndKeepsThemAlive) {
    Owned<CGContextRef> context;
    Owned<CGImageRef> drawn;
    {
        auto picture = New<Picture>(20, 10);
        // NewQuartzContext gives the caller a reference of its own, which lets the context outlive
        // the picture's block.
        context = Owned<CGContextRef>{picture->NewQuartzContext()};
        CGContextSetRGBFillColor(context.get(), 1, 0, 0, 1);
        // Five of ten rows from y = 0 upwards, which are rows 5 to 9 counted from the top. Row 9
        // is therefore red and row 0 stays clear.
        CGContextFillRect(context.get(), CGRect{{0, 0}, {20, 5}});
        drawn = Owned<CGImageRef>{static_cast<CGImageRef>(picture->CopyOSHandle(0))};
        EXPECT_EQ(picture->CopyOSHandle(1), nullptr);
    }
    EXPECT_EQ(pixelOf(drawn.get(), 0, 9), (std::vector<int>{0, 0, 255, 255}));  // the bottom half
    EXPECT_EQ(pixelOf(drawn.get(), 0, 0), (std::vector<int>{0, 0, 0, 0}));
    CGContextFillRect(context.get(), CGRect{{0, 0}, {20, 10}});  // the picture is gone; its pixels are not
    Owned<CGImageRef> snapshot{CGBitmapContextCreateImage(context.get())};
    EXPECT_EQ(pixelOf(snapshot.get(), 0, 0)[3], 255);
    EXPECT_EQ(pixelOf(drawn.get(), 0, 0)[3], 0);  // the earlier image is a copy
}

TEST(Picture, ItsNativeImageFollowsTheDrawing) {
    testing_support::SharedApplication();
    Picture picture(4, 2);
    Owned<CGContextRef> context{picture.NewQuartzContext()};
    CGContextSetRGBFillColor(context.get(), 0, 0, 1, 1);
    // In a picture two rows high, y = 1 is the upper row, so the blue shows at row 0 of the native
    // image.
    CGContextFillRect(context.get(), CGRect{{0, 1}, {4, 1}});
    EXPECT_EQ(nativePixelOf(picture.Handle(), 0, 0), (std::vector<int>{0, 0, 255, 255}));
    CGContextClearRect(context.get(), CGRect{{0, 0}, {4, 2}});
    // Handle() is asked for again after the clearing, since the image must show the pixels as they
    // are now.
    EXPECT_EQ(nativePixelOf(picture.Handle(), 0, 0)[3], 0);
}

TEST(Picture, APictureFromAFileGetsItsPixelsOnFirstNeed) {
    testing_support::SharedApplication();
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    // Building a std::string from a null pointer is undefined, so the test stops here if the
    // variable is not set.
    ASSERT_NE(source, nullptr);
    auto picture = Picture::Open(New<framework::FolderItem>(std::string(source) + "/resources/folders_64.png"));
    ASSERT_TRUE(picture);
    // Taken before anything asks for pixels. CopyOSHandle then makes them, and the last check
    // expects a different native image, so this order matters.
    objc::Id fromFile = picture->Handle();
    Owned<CGImageRef> image{static_cast<CGImageRef>(picture->CopyOSHandle(0))};
    ASSERT_NE(image.get(), nullptr);
    EXPECT_EQ(CGImageGetWidth(image.get()), 64u);
    EXPECT_EQ(picture->Height(), 64);
    Owned<CFDataRef> bytes{CGDataProviderCopyData(CGImageGetDataProvider(image.get()))};
    int opaque = 0;
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on. Asking for over 100 opaque
    // ones among 64 x 64 = 4096 rules out a blank image.
    for (CFIndex i = 3; i < CFDataGetLength(bytes.get()); i += 4) opaque += CFDataGetBytePtr(bytes.get())[i] == 255;
    EXPECT_GT(opaque, 100);
    EXPECT_NE(picture->Handle(), fromFile);  // now made of the pixels
}

TEST(Picture, ItsOneGraphicsDrawsOnItsPixelsThroughAQuartzContext) {
    Owned<CGImageRef> drawn;
    {
        auto picture = New<Picture>(6, 4);
        auto graphics = picture->Graphics();
        EXPECT_EQ(picture->Graphics(), graphics);
        EXPECT_EQ(graphics->Width(), 6);
        EXPECT_EQ(graphics->Height(), 4);
        EXPECT_EQ(graphics->Handle(), nullptr);  // no native context behind a picture
        EXPECT_EQ(graphics->Handle(0), nullptr);
        // Of the kinds asked for here, only 5 yields a context. It is borrowed from the graphics
        // and not wrapped in Owned, so it is used only while the picture lives.
        auto quartz = static_cast<CGContextRef>(graphics->Handle(5));
        ASSERT_NE(quartz, nullptr);
        CGContextSetRGBFillColor(quartz, 0, 1, 0, 1);
        CGContextFillRect(quartz, CGRect{{0, 0}, {6, 1}});  // y up: the bottom row
        // Copied while the picture exists and read after it has gone. The filled bottom row is row
        // 3 from the top, and row 2 above it must still be clear.
        drawn = Owned<CGImageRef>{static_cast<CGImageRef>(picture->CopyOSHandle(0))};
    }
    EXPECT_EQ(pixelOf(drawn.get(), 5, 3), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(pixelOf(drawn.get(), 5, 2)[3], 0);
}
