/*
 * Draws a colour swatch into an off-screen image and checks the result pixel by pixel, sends a
 * colour through a pasteboard and back, and records which control tints the class asks the
 * platform for. The drawing test holds focus on its image while a helper copies the pixels out, so
 * painting and reading both have to happen between lockFocus and unlockFocus. The tint test swaps
 * a platform class method for a recorder that shares file-level state with it, and puts the method
 * back before checking the record.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "tests/harness/SharedApplication.h"
#include "wrappers/cocoa/graphics/NSColor.h"
#include "wrappers/cocoa/services/NSPasteboard.h"

using Cocoa::NSColor;
using framework::New;

namespace {

constexpr int kSide = 20;

// Which pixels of the focused image are opaque, row by row from the bottom.
std::vector<bool> paintedPixels() {
    objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass("NSBitmapImageRep"), "alloc");
    objc::Owned bitmap(
        objc::send<objc::Id>(allocated, "initWithFocusedViewRect:", Cocoa::NSRect{{0, 0}, {kSide, kSide}}));
    std::vector<bool> painted;
    // Bitmap rows count from the top, so starting at the last one puts the bottom row first. Image
    // point (5, 5) is read from bitmap row 14 and lands at index 5 * 20 + 5 = 105, which is where
    // the test looks for it.
    for (objc::NSInteger y = kSide - 1; y >= 0; --y)
        for (objc::NSInteger x = 0; x < kSide; ++x) {
            objc::Id pixel = objc::send<objc::Id>(bitmap.get(), "colorAtX:y:", x, y);
            painted.push_back(objc::send<double>(pixel, "alphaComponent") > 0.5);
        }
    return painted;
}

TEST(NSColorDrawing, SwatchPaintsOnlyItsRectangle) {
    testing_support::SharedApplication();
    auto red = NSColor::Red();
    red->DrawSwatchInRect(Cocoa::NSRect{{0, 0}, {5, 5}});  // no context yet: nothing, and no crash
    objc::Owned image(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSImage"), "alloc"),
                                           "initWithSize:", Cocoa::NSSize{kSide, kSide}));
    objc::send(image.get(), "lockFocus");
    red->SetColor();
    red->DrawSwatchInRect(Cocoa::NSRect{{5, 5}, {10, 10}});
    // Must run before unlockFocus, because the bitmap is filled from whatever has focus at that
    // moment.
    std::vector<bool> painted = paintedPixels();
    objc::send(image.get(), "unlockFocus");
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Origin 5 plus size 10 covers pixels 5 to 14; pixel 15 must stay clear.
            bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
            EXPECT_EQ(painted[y * kSide + x], inside) << x << ", " << y;
        }
}

TEST(NSColorDrawing, ColourThroughAPasteboardReadsBack) {
    testing_support::SharedApplication();
    objc::Id native = objc::send<objc::Id>(objc::lookUpClass("NSPasteboard"), "pasteboardWithUniqueName");
    ASSERT_NE(native, nullptr);
    auto pasteboard = New<Cocoa::NSPasteboard>(native, false);
    objc::Owned type = objc::toNSString("NSColorPboardType");
    objc::Id types = objc::send<objc::Id>(objc::lookUpClass("NSArray"), "arrayWithObject:", type.get());
    objc::send<objc::NSInteger>(native, "declareTypes:owner:", types, objc::Id{});
    NSColor::ColorWithRGBACalibrated(1, 0.5f, 0, 1)->WriteToPasteboard(pasteboard);
    auto back = NSColor::ColorFromPasteboard(pasteboard);
    objc::send(native, "releaseGlobally");
    ASSERT_NE(back, nullptr);
    float r, g, b, a;
    back->ConvertColorspace("NSCalibratedRGBColorSpace")->GetRGBA(r, g, b, a);
    EXPECT_FLOAT_EQ(r, 1);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_FLOAT_EQ(a, 1);
}

// The tints the class asks the platform for, recorded by a stand-in for its class method.
// The platform answers the default tint by asking itself for the current one: only outer calls count.
std::vector<objc::NSUInteger> tintsAsked;
gnustep::Original platformTint;
int depth = 0;
objc::Id recordTint(objc::Id self, objc::Sel selector, objc::NSUInteger tint) {
    if (depth == 0) tintsAsked.push_back(tint);
    // Raised around the forwarded call, so a request the platform makes to itself arrives with
    // depth 1 and is not recorded.
    ++depth;
    objc::Id color = platformTint.call<objc::Id>(self, selector, tint);
    --depth;
    return color;
}

TEST(NSColorDrawing, TintColoursAskForTheirTints) {
    objc::ClassRef meta = gnustep::metaclassOf("NSColor");
    // The recorder forwards through the saved original, so this assignment has to come before the
    // first tint request.
    platformTint = gnustep::replace(meta, "colorForControlTint:", objc::function_cast<objc::Imp>(&recordTint));
    NSColor::ControlTintDefault();
    NSColor::ControlTintBlue();
    NSColor::ControlTintGraphite();
    NSColor::ControlTintClear();
    gnustep::replace(meta, "colorForControlTint:", platformTint.imp);
    EXPECT_EQ(tintsAsked, (std::vector<objc::NSUInteger>{0, 1, 6, 7}));
}

}  // namespace
