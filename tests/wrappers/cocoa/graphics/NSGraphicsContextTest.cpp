/*
 * Checks the graphics context wrapper against native contexts on two kinds of surface: the pixels
 * of a framework Picture and a bitmap representation. The drawing tests share one path:
 * drawRedInto makes a context current, draws a red fixture image, flushes and puts the earlier
 * context back, and the test then reads raw bytes from the surface. Others cover the current
 * context, settings that must read back as set, and retain counts that wrapping must leave
 * unchanged. The current context is shared state, so whoever sets it has to clear or restore it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>
#include <string>

#include "platform/corefoundation/Owned.h"
#include "platform/framework/gui/Picture.h"
#include "platform/objc/Owned.h"
#include "tests/harness/SharedApplication.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/cocoa/graphics/CIContext.h"
#include "wrappers/cocoa/graphics/CIImage.h"
#include "wrappers/cocoa/graphics/NSBitmapImageRep.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSGraphicsContext;
using framework::New;

namespace {

// An 8 × 8 RGBA bitmap representation, owned by the caller.
objc::Owned newBitmap() {
    objc::Owned colorSpace = objc::toNSString("NSDeviceRGBColorSpace");
    // The null planes pointer makes the representation allocate its own pixel memory, and the two
    // closing zeros let it work out the row and pixel sizes: 4 samples of 8 bits give 4 bytes a
    // pixel.
    return objc::Owned(objc::send<objc::Id>(
        objc::send<objc::Id>(objc::lookUpClass("NSBitmapImageRep"), "alloc"),
        "initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:hasAlpha:isPlanar:colorSpaceName:bytesPerRow:bitsPerPixel:",
        static_cast<unsigned char**>(nullptr), objc::NSInteger{8}, objc::NSInteger{8}, objc::NSInteger{8},
        objc::NSInteger{4}, objc::BOOL{1}, objc::BOOL{0}, colorSpace.get(), objc::NSInteger{0}, objc::NSInteger{0}));
}

TEST(NSGraphicsContext, CurrentContextIsSetAndCleared) {
    testing_support::SharedApplication();
    objc::Owned bitmap = newBitmap();
    objc::Id native =
        objc::send<objc::Id>(objc::lookUpClass("NSGraphicsContext"), "graphicsContextWithBitmapImageRep:", bitmap.get());
    auto context = New<NSGraphicsContext>(native, false);

    NSGraphicsContext::CurrentContext(context);
    auto current = NSGraphicsContext::CurrentContext();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current, context);  // a new wrapper on each read, of the same context
    EXPECT_EQ(current->Operator_Compare(context.get()), 0);

    // There are two ways to say "no context", a null reference and a wrapper that holds no native
    // object, and both must clear the current one. The context is set again between them so that
    // the second has something to clear.
    NSGraphicsContext::CurrentContext(nullptr);
    EXPECT_EQ(NSGraphicsContext::CurrentContext(), nullptr);
    NSGraphicsContext::CurrentContext(context);
    NSGraphicsContext::CurrentContext(New<NSGraphicsContext>());
    EXPECT_EQ(NSGraphicsContext::CurrentContext(), nullptr);

    // The wrapper dies at the end of its own block, so an equal count afterwards shows that each
    // retain it took was matched by a release.
    objc::NSUInteger before = objc::retainCount(native);
    { auto wrapper = New<NSGraphicsContext>(native, false); }
    EXPECT_EQ(objc::retainCount(native), before);
    // The caller passes just a native pointer here; the lookup itself has to settle on the wrapper
    // class.
    EXPECT_EQ(Cocoa::NSObjectFromID(native, false, false)->ClassName(), "Cocoa.NSGraphicsContext");
}

// The red 20 × 10 image drawn over the whole of what the current context draws on.
void drawRedInto(const std::shared_ptr<NSGraphicsContext>& context, double width, double height) {
    // Without the variable the path starts at the working directory, so such a run has to begin in
    // the source root.
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    auto red = New<Cocoa::NSImage>(New<framework::FolderItem>(std::string(source ? source : ".") +
                                                              "/tests/wrappers/cocoa/graphics/fixture/red-20x10.png"));
    // Kept so that the caller's current context, possibly none, is in place again on return.
    auto before = NSGraphicsContext::CurrentContext();
    NSGraphicsContext::CurrentContext(context);
    // Copy compositing replaces the destination pixels, alpha included, so earlier contents cannot
    // show through and the tests can expect exact bytes.
    red->Draw(Cocoa::NSRect{{0, 0}, {20, 10}}, Cocoa::NSRect{{0, 0}, {width, height}}, Cocoa::NSImage::NSCompositeCopy, 1.0);
    // Callers read the surface's bytes as soon as this returns, so pending drawing has to be
    // pushed out first.
    context->Flush();
    NSGraphicsContext::CurrentContext(before);
}

TEST(NSGraphicsContext, AContextOnAPicturesGraphicsDrawsIntoItsPixels) {
    testing_support::SharedApplication();
    auto picture = New<framework::gui::Picture>(6, 4);
    auto context = New<NSGraphicsContext>(picture->Graphics());
    ASSERT_NE(context->Operator_Compare(nullptr), 0);
    // The context must sit on the very handle the picture's graphics gives out; that is why
    // drawing through it lands in the picture and not in a copy.
    EXPECT_EQ(context->GraphicsPort(), picture->Graphics()->Handle(5));
    EXPECT_FALSE(context->DrawingToScreen());
    EXPECT_TRUE(NSGraphicsContext::CreateWithGraphicsPort(picture->Graphics(), true)->Flipped());
    drawRedInto(context, 6, 4);
    // This call and CGDataProviderCopyData each hand over a reference, which the Owned holders
    // release when the test ends.
    CoreFoundation::Owned<CGImageRef> image{static_cast<CGImageRef>(picture->CopyOSHandle(0))};
    CoreFoundation::Owned<CFDataRef> bytes{CGDataProviderCopyData(CGImageGetDataProvider(image.get()))};
    // The bytes of a pixel come as B, G, R, A, so opaque red reads 0, 0, 255, 255. The assertion
    // stops at the first wrong pixel, since a failed drawing would otherwise report each one.
    for (CFIndex i = 0; i < CFDataGetLength(bytes.get()); i += 4)
        ASSERT_EQ(std::vector<int>(CFDataGetBytePtr(bytes.get()) + i, CFDataGetBytePtr(bytes.get()) + i + 4),
                  (std::vector<int>{0, 0, 255, 255})) << "byte " << i;

    // Absent graphics get two different answers: the constructor still yields a wrapper, with a
    // null id, while the factories return a null reference. The cast on the last call selects the
    // overload that takes a raw port.
    EXPECT_EQ(New<NSGraphicsContext>(std::shared_ptr<framework::gui::Graphics>())->id(), nullptr);
    EXPECT_EQ(NSGraphicsContext::CreateWithGraphicsPort(std::shared_ptr<framework::gui::Graphics>(), false), nullptr);
    EXPECT_EQ(NSGraphicsContext::CreateWithGraphicsPort(static_cast<void*>(nullptr), false), nullptr);
}

TEST(NSGraphicsContext, ABitmapContextDrawsIntoTheRepresentationWhenFlushed) {
    testing_support::SharedApplication();
    objc::Owned bitmap = newBitmap();
    auto context = NSGraphicsContext::CreateWithBitmapImageRep(New<Cocoa::NSBitmapImageRep>(bitmap.get(), false));
    ASSERT_TRUE(context);
    drawRedInto(context, 8, 8);
    // This points into the representation's own memory, so it may be used only while bitmap is
    // alive. The order here is R, G, B, A, unlike the picture's, so red reads 255, 0, 0, 255.
    const auto* pixels = objc::send<const uint8_t*>(bitmap.get(), "bitmapData");
    EXPECT_EQ(std::vector<int>(pixels, pixels + 4), (std::vector<int>{255, 0, 0, 255}));
    // Pixel 63 is the last of 8 × 8, bytes 252 to 255. With the first pixel it shows that the
    // drawing reached opposite corners; the offset holds for rows of exactly 32 bytes.
    EXPECT_EQ(std::vector<int>(pixels + 63 * 4, pixels + 64 * 4), (std::vector<int>{255, 0, 0, 255}));
}

TEST(NSGraphicsContext, SettingsRoundTripAndTheCoreImageContextIsOnePerContext) {
    testing_support::SharedApplication();
    auto picture = New<framework::gui::Picture>(4, 4);
    auto context = NSGraphicsContext::CreateWithGraphicsPort(picture->Graphics(), false);
    ASSERT_TRUE(context);
    context->Antialias(false);
    EXPECT_FALSE(context->Antialias());
    context->ColorRenderingIntent(NSGraphicsContext::NSColorRenderingIntentPerceptual);
    EXPECT_EQ(context->ColorRenderingIntent(), NSGraphicsContext::NSColorRenderingIntentPerceptual);
    context->CompositingOperation(Cocoa::NSImage::NSCompositeXOR);
    EXPECT_EQ(context->CompositingOperation(), Cocoa::NSImage::NSCompositeXOR);
    context->ImageInterpolation(NSGraphicsContext::NSImageInterpolationHigh);
    EXPECT_EQ(context->ImageInterpolation(), NSGraphicsContext::NSImageInterpolationHigh);
    // The coordinates differ so that swapping x and y would show.
    context->PatternPhase(Cocoa::NSPoint{3, 5});
    EXPECT_EQ(context->PatternPhase().x, 3);
    EXPECT_EQ(context->PatternPhase().y, 5);
    // This needs only to run as a balanced pair; no setting is read after it.
    context->SaveState();
    context->RestoreState();

    auto first = context->CoreIMageContext();
    auto second = context->CoreIMageContext();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ClassName(), "Cocoa.CIContext");
    // Each read makes a new wrapper, so the references differ while the native object behind them
    // stays the same.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->id(), second->id());
}

TEST(Ownership, ImageContextAndCoreImageWrappersLeaveTheCountAsTheyFoundIt) {
    testing_support::SharedApplication();
    auto picture = New<framework::gui::Picture>(4, 4);
    objc::Owned image(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSImage"), "alloc"), "initWithSize:",
                                           Cocoa::NSSize{4, 4}));
    // Unlike the image above, which comes from alloc and init, this context, its Core Image
    // context and the CIImage are borrowed. They are held as plain ids, because an Owned would
    // release a reference this test does not have.
    objc::Id context = objc::send<objc::Id>(objc::lookUpClass("NSGraphicsContext"), "graphicsContextWithGraphicsPort:flipped:",
                                            picture->Graphics()->Handle(5), objc::BOOL{0});
    objc::Id coreImageContext = objc::send<objc::Id>(context, "CIContext");
    CoreFoundation::Owned<CGImageRef> quartz{static_cast<CGImageRef>(picture->CopyOSHandle(0))};
    objc::Id coreImage = objc::send<objc::Id>(objc::lookUpClass("CIImage"), "imageWithCGImage:", quartz.get());
    ASSERT_NE(coreImage, nullptr);
    EXPECT_EQ(objc::send<Cocoa::NSRect>(coreImage, "extent").size.width, 4);
    // Each closure makes a wrapper and drops it at once. The closures capture the locals by
    // reference, so the table must not outlive them.
    struct Case { const char* name; objc::Id native; std::function<void()> wrap; };
    const Case cases[] = {
        {"NSImage", image.get(), [&] { New<Cocoa::NSImage>(image.get(), false); }},
        {"NSGraphicsContext", context, [&] { New<NSGraphicsContext>(context, false); }},
        {"CIContext", coreImageContext, [&] { New<Cocoa::CIContext>(coreImageContext, false); }},
        {"CIImage", coreImage, [&] { New<Cocoa::CIImage>(coreImage, false); }},
    };
    for (const Case& c : cases) {
        // Counts are compared with each other and not with a fixed number, since the platform may
        // hold references of its own.
        auto before = objc::retainCount(c.native);
        c.wrap();
        EXPECT_EQ(objc::retainCount(c.native), before) << c.name;
    }
}

}  // namespace
