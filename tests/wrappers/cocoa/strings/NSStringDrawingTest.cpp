/*
 * Measures and draws strings into an off-screen image and checks the result by counting bytes. The
 * fixture focuses the image before each test, so drawing calls go to its graphics context, and
 * takes the focus away afterwards. Drawing is judged by growth of the count and not by exact
 * pixels, which would depend on the font.
 */
#include <gtest/gtest.h>

#include "platform/objc/Owned.h"
#include "tests/harness/SharedApplication.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/cocoa/strings/NSMutableString.h"
#include "wrappers/cocoa/strings/NSString.h"

using Cocoa::NSGraphicsContext;
using Cocoa::NSString;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 40;
constexpr int32_t kUsesLineFragmentOrigin = 1;

// An image to draw into, focused (its graphics context current) while the fixture lives.
class BitmapContext : public testing::Test {
protected:
    void SetUp() override {
        testing_support::SharedApplication();
        objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass("NSImage"), "alloc");
        // Owned takes what the initializer returns and not the allocated object, because an
        // initializer may answer a different one.
        image_ = objc::Owned(objc::send<objc::Id>(allocated, "initWithSize:", Cocoa::NSSize{kWidth, kHeight}));
        objc::send(image_.get(), "lockFocus");
        context_ = NSGraphicsContext::CurrentContext();
        ASSERT_NE(context_, nullptr);
    }
    // Balances the lockFocus of SetUp while image_ still holds the image; the member is released
    // later, with the fixture.
    void TearDown() override { objc::send(image_.get(), "unlockFocus"); }

    // How many bytes of the image something was drawn into.
    int inkedBytes() {
        // Takes a fresh snapshot of the focused image at each call, so the focus must still be
        // held.
        objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass("NSBitmapImageRep"), "alloc");
        objc::Owned bitmap(objc::send<objc::Id>(allocated, "initWithFocusedViewRect:",
                                                Cocoa::NSRect{{0, 0}, {kWidth, kHeight}}));
        const auto* data = objc::send<const unsigned char*>(bitmap.get(), "bitmapData");
        // Uses the sizes the bitmap reports, since its rows may be padded and its pixels need not
        // match the size in points.
        auto size = objc::send<objc::NSInteger>(bitmap.get(), "bytesPerRow") *
                    objc::send<objc::NSInteger>(bitmap.get(), "pixelsHigh");
        int inked = 0;
        for (objc::NSInteger i = 0; i < size; ++i) inked += data[i] != 0;
        return inked;
    }

    objc::Owned image_;
    Ref<NSGraphicsContext> context_;
};

TEST_F(BitmapContext, MeasuringHello) {
    auto hello = New<NSString>(String("Hello"));
    Cocoa::NSSize size = hello->BoundingSize(nullptr);
    EXPECT_GT(size.width, 0);
    EXPECT_GT(size.height, 0);
    // An attributes wrapper of nothing is the same as none.
    Cocoa::NSSize same = hello->BoundingSize(New<Cocoa::NSObject>());
    EXPECT_EQ(same.width, size.width);
    EXPECT_GT(New<NSString>(String("Hello Hello"))->BoundingSize(nullptr).width, size.width);

    Cocoa::NSRect box = hello->BoundingRect({1000, 1000}, kUsesLineFragmentOrigin, nullptr);
    EXPECT_GT(box.size.width, 0);
    EXPECT_GT(box.size.height, 0);

    auto mutableHello = New<Cocoa::NSMutableString>(String("Hello"));
    EXPECT_EQ(mutableHello->BoundingSize(nullptr).width, size.width);
    EXPECT_EQ(mutableHello->StringValue(), "Hello");
}

TEST_F(BitmapContext, DrawingAtAPointAndInARectangle) {
    ASSERT_EQ(inkedBytes(), 0);
    New<NSString>(String("Hello"))->Draw(Cocoa::NSPoint{2, 2}, nullptr);
    int afterPoint = inkedBytes();
    EXPECT_GT(afterPoint, 0);
    // The texts go to different places, as ink over ink would not raise the count.
    New<NSString>(String("World"))->Draw(Cocoa::NSRect{{60, 2}, {60, 30}}, nullptr);
    int afterRect = inkedBytes();
    EXPECT_GT(afterRect, afterPoint);
    New<NSString>(String("!"))->Draw(Cocoa::NSRect{{2, 20}, {60, 20}}, kUsesLineFragmentOrigin, nullptr);
    EXPECT_GT(inkedBytes(), afterRect);
}

}  // namespace
