#include <gtest/gtest.h>

#include "platform/objc/Owned.h"
#include "tests/harness/SharedApplication.h"
#include "wrappers/cocoa/graphics/NSGraphicsContext.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSGraphicsContext;
using framework::New;

namespace {

TEST(NSGraphicsContext, CurrentContextIsSetAndCleared) {
    testing_support::SharedApplication();
    objc::Owned colorSpace = objc::toNSString("NSDeviceRGBColorSpace");
    objc::Owned bitmap(objc::send<objc::Id>(
        objc::send<objc::Id>(objc::lookUpClass("NSBitmapImageRep"), "alloc"),
        "initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:hasAlpha:isPlanar:colorSpaceName:bytesPerRow:bitsPerPixel:",
        static_cast<unsigned char**>(nullptr), objc::NSInteger{8}, objc::NSInteger{8}, objc::NSInteger{8},
        objc::NSInteger{4}, objc::BOOL{1}, objc::BOOL{0}, colorSpace.get(), objc::NSInteger{0}, objc::NSInteger{0}));
    objc::Id native =
        objc::send<objc::Id>(objc::lookUpClass("NSGraphicsContext"), "graphicsContextWithBitmapImageRep:", bitmap.get());
    auto context = New<NSGraphicsContext>(native, false);

    NSGraphicsContext::CurrentContext(context);
    auto current = NSGraphicsContext::CurrentContext();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current, context);  // a new wrapper on each read, of the same context
    EXPECT_EQ(current->Operator_Compare(context.get()), 0);

    NSGraphicsContext::CurrentContext(nullptr);
    EXPECT_EQ(NSGraphicsContext::CurrentContext(), nullptr);
    NSGraphicsContext::CurrentContext(context);
    NSGraphicsContext::CurrentContext(New<NSGraphicsContext>());
    EXPECT_EQ(NSGraphicsContext::CurrentContext(), nullptr);

    objc::NSUInteger before = objc::retainCount(native);
    { auto wrapper = New<NSGraphicsContext>(native, false); }
    EXPECT_EQ(objc::retainCount(native), before);
    EXPECT_EQ(Cocoa::NSObjectFromID(native, false, false)->ClassName(), "Cocoa.NSGraphicsContext");
}

}  // namespace
