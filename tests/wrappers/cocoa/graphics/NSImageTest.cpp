/*
 * Exercises the image wrapper by loading, converting, resizing and drawing, then comparing raw
 * pixels. Most pixel checks take one path: an NSImage becomes a Picture, pixelsOf copies out its
 * bytes, and allRed or a byte index judges them. Other tests fix what happens without an image:
 * loading a file that holds none leaves an empty wrapper, while a missing constructor argument
 * raises an exception with a set message. The rest cover scaling rules, hit testing, properties
 * and named images. The Images fixture brings up the shared application before each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/ObjCException.h"
#include "platform/framework/gui/Picture.h"
#include "platform/objc/Owned.h"
#include "tests/harness/SharedApplication.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/graphics/NSImageRep.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/coregraphics/CGImage.h"
#include "wrappers/core/Frameworks.h"

using Cocoa::NSImage;
using Cocoa::NSRect;
using Cocoa::NSSize;
using framework::New;
using framework::Ref;
using framework::gui::Picture;

namespace {

// Paths start at CORVANE_SOURCE_DIR, or at the working directory when it is unset.
Ref<framework::FolderItem> fixture(const char* name) {
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    return New<framework::FolderItem>(std::string(source ? source : ".") + "/tests/wrappers/cocoa/graphics/fixture/" + name);
}

// The B, G, R, A bytes of every pixel of a picture.
std::vector<uint8_t> pixelsOf(const Ref<Picture>& picture) {
    // Both copying calls hand over a reference, hence the Owned holders. The result is a copy of
    // the bytes and stays valid after they are released.
    CoreFoundation::Owned<CGImageRef> image{static_cast<CGImageRef>(picture->CopyOSHandle(0))};
    CoreFoundation::Owned<CFDataRef> bytes{CGDataProviderCopyData(CGImageGetDataProvider(image.get()))};
    return std::vector<uint8_t>(CFDataGetBytePtr(bytes.get()), CFDataGetBytePtr(bytes.get()) + CFDataGetLength(bytes.get()));
}

// Opaque red is 0, 0, 255, 255 in this byte order. The length has to be a multiple of 4, because
// each step reads three bytes past i without a check.
bool allRed(const std::vector<uint8_t>& bgra) {
    for (std::size_t i = 0; i < bgra.size(); i += 4)
        if (bgra[i] != 0 || bgra[i + 1] != 0 || bgra[i + 2] != 255 || bgra[i + 3] != 255) return false;
    // An empty buffer counts as a failure; without this, a picture that gave no bytes would pass
    // as red.
    return !bgra.empty();
}

class Images : public testing::Test {
protected:
    void SetUp() override { testing_support::SharedApplication(); }
};

TEST_F(Images, APNGFileBecomesAPictureAndBackPixelForPixel) {
    auto image = New<NSImage>(fixture("red-20x10.png"));
    ASSERT_NE(image->Operator_Compare(nullptr), 0);
    EXPECT_EQ(image->Size().width, 20);
    EXPECT_EQ(image->Size().height, 10);
    EXPECT_TRUE(image->Valid());
    // An assertion and not an expectation, because the next check indexes the first element.
    ASSERT_EQ(image->Representations().size(), 1u);
    EXPECT_TRUE(objc::send<objc::BOOL>(image->Representations()[0]->id(), "isKindOfClass:",
                                       objc::as_id(objc::lookUpClass("NSBitmapImageRep"))));

    auto picture = image->MakePicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 20);
    EXPECT_EQ(picture->Height(), 10);
    EXPECT_TRUE(allRed(pixelsOf(picture)));
    // The whole buffers are compared, so any change of a colour or alpha value on the way through
    // a second NSImage would show. The line after the next does the same through the other factory
    // and the conversion operator.
    auto again = NSImage::CreateWithPicture(picture)->MakePicture();
    EXPECT_EQ(pixelsOf(again), pixelsOf(picture));
    EXPECT_EQ(pixelsOf(NSImage::CreateFromPicture(picture)->Operator_ConvertPicture()), pixelsOf(picture));
    auto held = image->VariantValue();
    // An image that holds something converts to type 9; the next test finds type 0 for one that
    // holds nothing.
    EXPECT_EQ(held.Type(), 9);

    // Minus one keeps that side at the image's own measure. The width stays 20 while the height
    // goes from 10 to 40, so the aspect ratio is not kept here.
    auto tall = image->MakeCGImage(-1, 40);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->Width(), 20);
    EXPECT_EQ(tall->Height(), 40);
    // The rectangle is passed by reference and comes back in whole numbers: 5.4 becomes 5 and 7.6
    // becomes 8. The resulting image has the rounded height.
    NSRect proposed{{0, 0}, {5.4, 7.6}};
    auto small = image->CGImageForProposedRect(proposed, nullptr, nullptr);
    EXPECT_EQ(proposed.size.width, 5);  // written back as drawn
    EXPECT_EQ(proposed.size.height, 8);
    EXPECT_EQ(small->Height(), 8);

    auto tiff = image->TIFFRepresentation();
    ASSERT_TRUE(tiff);
    EXPECT_NE(New<NSImage>(tiff)->Operator_Compare(nullptr), 0);

    auto copy = image->Copy();
    // A different id shows that the native image itself was copied, not just wrapped a second
    // time.
    EXPECT_NE(copy->id(), image->id());
    EXPECT_EQ(copy->Size().width, 20);
}

TEST_F(Images, WhatHoldsNoImageGivesNilAndAbsentArgumentsRaise) {
    // A file without an image does not raise. The wrapper then holds no native object, which is
    // what a comparison of 0 with null means, and the conversions below answer with nothing.
    auto text = New<NSImage>(fixture("not-an-image.txt"));
    EXPECT_EQ(text->Operator_Compare(nullptr), 0);
    EXPECT_FALSE(text->TIFFRepresentation());
    EXPECT_FALSE(text->MakePicture());
    EXPECT_EQ(text->VariantValue().Type(), 0);
    EXPECT_FALSE(New<NSImage>(NSSize{0, 0})->TIFFRepresentation());  // the platform would never return
    // This factory answers null with null, while CreateWithPicture in the table below raises for
    // the same argument.
    EXPECT_FALSE(NSImage::CreateFromPicture(nullptr));

    // The constructions are wrapped in closures so that they run inside the try below and not
    // while the table is built. A null reference and a wrapper without a native object, such as
    // the empty CGImage and NSData, count as the same missing argument. The factory and
    // Operator_Convert are expected to report the constructor's text too.
    struct Case { std::function<void()> make; const char* message; };
    const Case cases[] = {
        {[] { New<NSImage>(Ref<CoreGraphics::CGImage>(), NSSize{}); }, "NSImage.Constructor: CGImage argument cannot be nil."},
        {[] { New<NSImage>(New<CoreGraphics::CGImage>(), NSSize{}); }, "NSImage.Constructor: CGImage argument cannot be nil."},
        {[] { New<NSImage>(Ref<framework::FolderItem>()); }, "NSImage.Constructor: Folderitem argument cannot be nil."},
        {[] { New<NSImage>(New<Cocoa::NSData>()); }, "NSImage.Constructor: NSData argument cannot be nil."},
        {[] { New<NSImage>(Ref<Cocoa::NSPasteboard>()); }, "NSImage.Constructor: NSPasteboard argument cannot be nil."},
        {[] { New<NSImage>(Ref<Cocoa::NSURL>()); }, "NSImage.Constructor: NSURL argument cannot be nil."},
        {[] { NSImage::CreateWithPicture(nullptr); }, "NSImage.Constructor: Picture argument cannot be nil."},
        {[] { New<NSImage>(NSSize{1, 1})->Operator_Convert(Ref<Picture>()); }, "NSImage.Constructor: Picture argument cannot be nil."},
    };
    for (const Case& c : cases) {
        try {
            c.make();
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "no exception: " << c.message;
        } catch (const framework::NilObjectException& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
    EXPECT_THROW(New<NSImage>(NSSize{1, 1})->AddRepresentations({}), framework::NilObjectException);
    EXPECT_THROW(New<NSImage>(uint32_t{7}), framework::ObjCException);  // no icon references here
    EXPECT_THROW(Cocoa::NSGraphicsContext::GraphicsState(1), framework::ObjCException);
}

TEST_F(Images, SizesKeepTheAspectRatioAndStayWithinTheMaximum) {
    // No real size is negative, so this marks the cases in which the image has to stay as it was.
    constexpr NSSize kUnchanged{-1, -1};
    // With toMaximum set, width is the limit for the longer side and height is ignored. Otherwise
    // both go to SetSize, where a 0 means "derive this side from the other": 200 × 100 set to
    // width 50 gives a height of 50 × 100 / 200 = 25. Two zeros change nothing.
    struct Case { NSSize from; bool toMaximum; double width, height; NSSize to; };
    // Under a maximum of 100, 50 × 200 is scaled by 100 / 200 to 25 × 100, while 40 × 30 already
    // fits and is not enlarged. A maximum of zero or less is ignored. An image with a zero side
    // has no ratio to keep and is left alone.
    const Case cases[] = {
        {{200, 100}, false, 0, 0, {200, 100}},  {{200, 100}, false, 50, 0, {50, 25}},  {{200, 100}, false, 0, 50, {100, 50}},
        {{200, 100}, false, 30, 40, {30, 40}},  {{10, 0}, false, 50, 0, kUnchanged},   {{0, 10}, false, 0, 5, kUnchanged},
        {{200, 100}, true, 100, 0, {100, 50}},  {{50, 200}, true, 100, 0, {25, 100}},  {{40, 30}, true, 100, 0, {40, 30}},
        {{200, 400}, true, 100, 0, {50, 100}},  {{200, 100}, true, 0, 0, {200, 100}},  {{200, 100}, true, -5, 0, {200, 100}},
        {{10, 0}, true, 5, 0, kUnchanged},
    };
    for (const Case& c : cases) {
        auto image = New<NSImage>(c.from);
        // Read back from the image instead of taken from the table, so the unchanged cases compare
        // with what the platform itself reports.
        NSSize before = image->Size();
        if (c.toMaximum) image->SetMaxSize(c.width);
        else image->SetSize(c.width, c.height);
        NSSize to = c.to.width < 0 ? before : c.to;
        EXPECT_EQ(image->Size().width, to.width) << c.from.width << " x " << c.from.height << " by " << c.width;
        EXPECT_EQ(image->Size().height, to.height) << c.from.width << " x " << c.from.height << " by " << c.width;
    }
}

TEST_F(Images, DrawsIntoAFocusedImageAndHitTestsItsPixels) {
    auto red = New<NSImage>(fixture("red-20x10.png"));
    red->Draw(Cocoa::NSPoint{0, 0}, NSImage::NSCompositeSourceOver, 1.0);  // no context: nothing happens
    auto canvas = New<NSImage>(NSSize{100, 100});
    // Until UnlockFocus, drawing goes into canvas. A 10 × 10 part of the red image is stretched
    // over all 100 × 100, so no clear pixel may remain.
    canvas->LockFocus();
    red->Draw(NSRect{{0, 0}, {10, 10}}, NSRect{{0, 0}, {100, 100}}, NSImage::NSCompositeCopy, 1.0);
    canvas->UnlockFocus();
    EXPECT_TRUE(allRed(pixelsOf(canvas->MakePicture())));

    auto half = New<NSImage>(NSSize{10, 10});
    // With a flipped focus y 0 is the top edge, so a rectangle 5 high from y 0 fills the upper
    // half.
    half->LockFocusFlipped(true);
    red->Draw(NSRect{{0, 0}, {10, 5}}, NSRect{{0, 0}, {10, 5}}, NSImage::NSCompositeCopy, 1.0);
    half->UnlockFocus();
    // The picture's rows run from the top, 10 pixels of 4 bytes each. Index 3 is the alpha of the
    // first pixel, and (9 × 10) × 4 + 3 = 363 is the alpha of the first pixel in the tenth and
    // last row.
    auto pixels = pixelsOf(half->MakePicture());
    EXPECT_EQ(pixels[3], 255);                // y 0 is on top
    EXPECT_EQ(pixels[(9 * 10) * 4 + 3], 0);  // the bottom row stays clear

    // The last argument says whether y counts from the top. When false, the red half lies at y 5
    // to 10, so a rectangle from 6 to 8 hits and one from 1 to 3 misses. When true, that same 1 to
    // 3 lies in the red half.
    NSRect whole{{0, 0}, {10, 10}};
    EXPECT_TRUE(half->HitTest(NSRect{{1, 6}, {2, 2}}, whole, nullptr, nullptr, false));
    EXPECT_FALSE(half->HitTest(NSRect{{1, 1}, {2, 2}}, whole, nullptr, nullptr, false));
    EXPECT_TRUE(half->HitTest(NSRect{{1, 1}, {2, 2}}, whole, nullptr, nullptr, true));
}

TEST_F(Images, PropertiesRoundTripAndTypeListsAreFilled) {
    auto image = New<NSImage>(NSSize{4, 4});
    image->Template(true);
    EXPECT_TRUE(image->Template());
    image->AccessibilityDescription("a red square");
    EXPECT_EQ(image->AccessibilityDescription(), "a red square");
    EXPECT_EQ(image->AlignmentRect().size.width, 4);  // the bounds until set
    image->AlignmentRect(NSRect{{1, 1}, {2, 2}});
    EXPECT_EQ(image->AlignmentRect().origin.x, 1);
    image->CacheMode(NSImage::NSImageCacheNever);
    EXPECT_EQ(image->CacheMode(), NSImage::NSImageCacheNever);
    // Naming an image registers it with the platform, so LoadByName must find the same native
    // object. The name has to be one that no other image uses.
    image->Name("corvane-test-square");
    EXPECT_EQ(image->Name(), "corvane-test-square");
    EXPECT_EQ(NSImage::LoadByName("corvane-test-square")->id(), image->id());
    image->CancelIncrementalLoad();
    // Both values are tried, so a setter that does nothing fails on one of them whatever the
    // default is.
    for (bool flag : {true, false}) {
        image->PrefersColorMatch(flag);
        image->MatchesOnMultipleResolution(flag);
        image->UsesEPSOnResolutionMismatch(flag);
        EXPECT_EQ(image->PrefersColorMatch(), flag);
        EXPECT_EQ(image->MatchesOnMultipleResolution(), flag);
        EXPECT_EQ(image->UsesEPSOnResolutionMismatch(), flag);
    }
    image->BackgroundColor(Cocoa::NSColor::Red());
    EXPECT_EQ(image->BackgroundColor()->ColorValue(), framework::Color::RGB(255, 0, 0));
    // What the lists contain depends on the platform, so only their being filled is checked.
    EXPECT_FALSE(NSImage::ImageTypes().empty());
    EXPECT_FALSE(NSImage::ImageUnfilteredTypes().empty());
    EXPECT_FALSE(NSImage::ImageFileTypes().empty());
}

TEST_F(Images, NamedImagesComeFromTheirConstants) {
    auto first = NSImage::Computer();
    auto second = NSImage::Computer();
    ASSERT_TRUE(first);
    // Each call wraps the image anew, so the references differ, yet both compare as the same
    // native image.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Operator_Compare(second.get()), 0);
    EXPECT_EQ(NSImage::NSImageNameComputer(), Cocoa::StringConstant("NSImageNameComputer"));
    // An unknown name gives a null reference, unlike a file without an image, which gives an empty
    // wrapper.
    EXPECT_FALSE(NSImage::LoadByName("no image has this name"));
    EXPECT_FALSE(NSImage::LoadByName(""));
    EXPECT_EQ(NSImage::NSImageHintCTM(), "");
    EXPECT_FALSE(NSImage::HintCTM());
}

}  // namespace
