/*
 * Checks the CoreGraphics wrappers for structures, colour spaces, colours, data providers and
 * paths against values known from native Quartz objects. Most tests also look at emptiness, which
 * comes in three forms: a nil Ref, a wrapper that holds no reference, and a missing optional
 * array; the first two are often answered with zeros or empty values, while a missing array
 * throws. Wrappers built on a raw reference take a flag that says whether they take over the
 * caller's count or borrow the object. The last test runs that flag through the classes and checks
 * that retain counts balance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/FrameworkExceptions.h"
#include "tests/harness/TestFiles.h"
#include "tests/wrappers/coregraphics/QuartzOwnership.h"
#include "wrappers/coregraphics/CGColor.h"
#include "wrappers/coregraphics/CGDataProvider.h"
#include "wrappers/coregraphics/CGPath.h"
#include "wrappers/coregraphics/CoreGraphics.h"
#include "wrappers/corefoundation/CFBundle.h"
#include "wrappers/corefoundation/CoreFoundation.h"

using namespace CoreGraphics;
using CoreFoundation::Owned;
using framework::New;
using framework::Ref;

namespace {

// Copies the values out, so the bytes need to live just for the call. They must hold at least
// count doubles without padding, as a CGRect does: 4 × 8 = 32 bytes.
std::vector<double> doubles(const void* bytes, std::size_t count) {
    const auto* values = static_cast<const double*>(bytes);
    return std::vector<double>(values, values + count);
}

// The constructor takes an optional array so that a missing one can be told from an empty one: the
// missing one throws, the empty one makes a null colour.
Ref<CGColor> color(const Ref<CGColorSpace>& space, std::vector<double> values) {
    return New<CGColor>(space, std::optional<std::vector<double>>(std::move(values)));
}

// A native path of two rectangles drawn in the same direction, one inside the other.
Owned<CGMutablePathRef> ring() {
    Owned<CGMutablePathRef> path{CGPathCreateMutable()};
    CGPathAddRect(path.get(), nullptr, CoreGraphics::CGRectMake(0, 0, 100, 100));
    CGPathAddRect(path.get(), nullptr, CoreGraphics::CGRectMake(25, 25, 50, 50));
    return path;
}

TEST(CoreGraphicsModule, StructuresTakeThePlatformsDoubleLayout) {
    CGRect rect = CoreGraphics::CGRectMake(1, 2, 3, 4);
    ASSERT_EQ(sizeof rect, 32u);
    EXPECT_EQ(doubles(&rect, 4), (std::vector<double>{1, 2, 3, 4}));
    CGPoint point = CoreGraphics::CGPointMake(0.1, -2);
    EXPECT_EQ(point.x, 0.1);  // not narrowed
    // Three points of two doubles take 3 × 16 = 48 bytes, packed without gaps, as Quartz expects
    // of a point array.
    auto block = PointsToMemoryBlock(std::vector<CGPoint>{{1, 2}, {3, 4}, {5, 6}});
    ASSERT_EQ(block->Size(), 48u);
    EXPECT_EQ(doubles(block->Data(), 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    auto rects = RectsToMemoryBlock(std::vector<CGRect>{rect, CoreGraphics::CGRectMake(5, 6, 7, 8)});
    ASSERT_EQ(rects->Size(), 64u);
    // The second rectangle starts after the 32 bytes of the first.
    EXPECT_EQ(doubles(rects->Data() + 32, 4), (std::vector<double>{5, 6, 7, 8}));
    // An empty array is valid and gives a block of size 0; just the missing array below is an
    // error.
    EXPECT_EQ(RectsToMemoryBlock(std::vector<CGRect>{})->Size(), 0u);
    EXPECT_THROW(RectsToMemoryBlock(std::nullopt), framework::NilObjectException);
    EXPECT_THROW(PointsToMemoryBlock(std::nullopt), framework::NilObjectException);
}

TEST(CoreGraphicsModule, ThePlatformConstantsComeThroughTheCarbonBundle) {
    // The constants are found by symbol name in the bundle. Asserting this first stops the test
    // before it reads through them if the symbol can't be found.
    ASSERT_NE(CoreFoundation::CarbonBundle()->DataPointerNotRetained("CGAffineTransformIdentity"), nullptr);
    CGAffineTransform identity = CoreGraphics::CGAffineTransformIdentity();
    EXPECT_EQ(doubles(&identity, 6), (std::vector<double>{1, 0, 0, 1, 0, 0}));
    CGRect null = CoreGraphics::CGRectNull();
    // The null rectangle has infinite origins and zero size, so it differs from a zero rectangle
    // at the origin. Code that looks for "no rectangle" can't test the size alone.
    EXPECT_TRUE(std::isinf(null.origin.x) && std::isinf(null.origin.y));
    EXPECT_EQ(null.size.width, 0);
    EXPECT_EQ(null.size.height, 0);
}

TEST(CGColorSpace, CountsTheComponentsOfItsModel) {
    EXPECT_EQ(CGColorSpace::GenericGray()->ComponentCount(), 1);
    EXPECT_EQ(CGColorSpace::GenericRGB()->ComponentCount(), 3);
    EXPECT_EQ(CGColorSpace::CreateWithName("kCGColorSpaceGenericGray")->ComponentCount(), 1);
    EXPECT_EQ(CGColorSpace(nullptr, false).ComponentCount(), 0);
    // An unknown name gives a nil Ref, not a wrapper of nil, so the result must be checked before
    // use.
    EXPECT_EQ(CGColorSpace::CreateWithName("kCGColorSpaceNoSuchSpace"), nullptr);
}

TEST(CGColorSpace, DeviceRGBIsNewAtEveryCall) {
    auto first = CGColorSpace::DeviceRGB();
    auto second = CGColorSpace::DeviceRGB();
    // Operator_Compare gives 0 for the same reference, so anything else means two separate
    // objects.
    EXPECT_NE(first->Operator_Compare(second.get()), 0);
    // Dropping the first must leave the second usable, with the wrapper's own count as its single
    // one.
    first.reset();
    EXPECT_EQ(second->ComponentCount(), 3);
    EXPECT_EQ(second->RefCount(), 1);
}

TEST(CGColor, ReadsBackItsSpaceComponentsAndAlpha) {
    auto rgb = CGColorSpace::GenericRGB();
    auto orange = color(rgb, {1, 0.5, 0, 1});
    // A colour counts alpha with its components, 3 + 1 = 4, while its space below counts 3.
    EXPECT_EQ(orange->ComponentCount(), 4);
    EXPECT_EQ(orange->Alpha(), 1);
    EXPECT_EQ(orange->Components(), (std::vector<double>{1, 0.5, 0, 1}));
    EXPECT_EQ(orange->ColorSpace()->ComponentCount(), 3);
    EXPECT_EQ(color(rgb, {0.1, 0.2, 0.3, 0.1})->Components()[0], 0.1);  // doubles pass unnarrowed
    // Derives a colour by replacing the alpha alone; the original keeps its alpha of 1, so the two
    // compare unequal further down.
    auto faded = New<CGColor>(orange, 0.25);
    EXPECT_EQ(faded->Components(), (std::vector<double>{1, 0.5, 0, 0.25}));
    EXPECT_TRUE(New<CGColor>(orange)->Equals(orange));
    EXPECT_TRUE(color(rgb, {1, 0.5, 0, 1})->Equals(orange));
    EXPECT_FALSE(faded->Equals(orange));
    EXPECT_FALSE(orange->Equals(Ref<CGColor>()));
    auto pattern = orange->Pattern();
    // A plain colour has no pattern, yet the Ref is set and the wrapper inside it is null. Callers
    // have to ask IsNULL, not test the Ref.
    ASSERT_TRUE(pattern);
    EXPECT_TRUE(pattern->IsNULL());
}

TEST(CGColor, ComponentArraysTooShortGiveNoColour) {
    auto rgb = CGColorSpace::GenericRGB();
    struct Case {
        std::vector<double> values;
        bool made;
    };
    // An RGB colour needs 3 + 1 = 4 values. Arrays of 2, 3 and 0 values are refused, which keeps
    // Quartz from reading past their end, and one of 5 is accepted.
    for (const Case& c : {Case{{1, 0}, false}, Case{{1, 0, 0}, false}, Case{{}, false}, Case{{1, 0, 0, 1, 0.5}, true}}) {
        auto made = color(rgb, c.values);
        EXPECT_EQ(!made->IsNULL(), c.made) << c.values.size();
        if (c.made) {
            EXPECT_EQ(made->ComponentCount(), 4);  // extra values go unused
        }
    }
    EXPECT_THROW(New<CGColor>(rgb, std::nullopt), framework::NilObjectException);
    EXPECT_THROW(color(nullptr, {1, 1}), framework::NilObjectException);
    // A space wrapper of nil reaches Quartz, which makes nothing of it.
    EXPECT_TRUE(color(New<CGColorSpace>(), {1})->IsNULL());
}

TEST(CGColor, ANilColourReadsEmpty) {
    auto none = New<CGColor>(Ref<CGColor>());
    EXPECT_TRUE(none->IsNULL());
    EXPECT_TRUE(New<CGColor>(none, 0.5)->IsNULL());
    EXPECT_EQ(none->ColorSpace(), nullptr);
    EXPECT_EQ(none->Alpha(), 0);
    EXPECT_EQ(none->ComponentCount(), 0);
    EXPECT_TRUE(none->Components().empty());
    EXPECT_TRUE(none->Pattern()->IsNULL());
    // A null colour doesn't equal even itself, unlike a null path, which equals another null path.
    EXPECT_FALSE(none->Equals(none));
}

TEST(CGDataProvider, CopiesBackTheBytesItWasGiven) {
    auto bytes = New<framework::MemoryBlock>(1024);
    // The cast wraps modulo 256: byte 36 is 252 and byte 37 is 259 - 256 = 3. Neighbouring bytes
    // differ, so shifted or missing data shows up.
    for (std::size_t i = 0; i < bytes->Size(); ++i) bytes->Data()[i] = static_cast<uint8_t>(i * 7);
    auto provider = New<CGDataProvider>(New<CoreFoundation::CFData>(bytes));
    auto copy = provider->CopyData();
    // The copy belongs to the returned wrapper alone; a higher count would mean a reference that
    // nobody gives back.
    EXPECT_EQ(copy->RefCount(), 1);
    auto back = copy->Data();
    EXPECT_EQ(std::vector<uint8_t>(back->Data(), back->Data() + back->Size()),
              std::vector<uint8_t>(bytes->Data(), bytes->Data() + bytes->Size()));
}

TEST(CGDataProvider, ReadsAFileURLAndNothingFromNil) {
    std::string path = testfiles::home() + "/picture.bin";
    testfiles::write(path, "file bytes");
    auto provider = New<CGDataProvider>(CoreFoundation::CFURL::CreateFromPOSIXPath(path.c_str(), false));
    EXPECT_EQ(provider->CopyData()->Data()->StringValue(0, 10), "file bytes");
    // A URL without a file makes a null wrapper and no exception, so IsNULL is the one sign of
    // failure at this point.
    auto missing = New<CGDataProvider>(CoreFoundation::CFURL::CreateFromPOSIXPath((path + ".gone").c_str(), false));
    EXPECT_TRUE(missing->IsNULL());
    auto none = New<CGDataProvider>(Ref<CoreFoundation::CFData>());
    // Comparing with nullptr gives 0 because the wrapper holds no reference.
    EXPECT_EQ(none->Operator_Compare(nullptr), 0);
    EXPECT_TRUE(New<CGDataProvider>(Ref<CoreFoundation::CFURL>())->IsNULL());
    EXPECT_TRUE(none->CopyData()->IsNULL());
}

TEST(CGPath, ContainsByTheFillRuleAndTheTransform) {
    auto native = ring();
    CGPath path(native.get(), false);
    const CGPoint centre = CoreGraphics::CGPointMake(50, 50);
    // The flag chooses the even-odd rule. Both rectangles run the same way round the centre, so
    // the winding number is 2: not zero, hence inside by the winding rule, but even, hence outside
    // by the even-odd rule.
    EXPECT_TRUE(path.ContainsPoint(centre, false));
    EXPECT_FALSE(path.ContainsPoint(centre, true));
    EXPECT_TRUE(path.ContainsPoint(centre, CoreGraphics::CGAffineTransformIdentity(), false));
    EXPECT_FALSE(path.ContainsPoint(centre, CoreGraphics::CGAffineTransformIdentity(), true));
    EXPECT_FALSE(path.ContainsPoint(CoreGraphics::CGPointMake(150, 50), false));
}

TEST(CGPath, AnswersAboutItsShape) {
    Owned<CGMutablePathRef> native{CGPathCreateMutable()};
    CGPathAddRect(native.get(), nullptr, CoreGraphics::CGRectMake(1, 2, 3, 4));
    auto path = New<CGPath>(native.get(), false);
    CGRect rect{};
    EXPECT_TRUE(path->IsRect(rect));
    EXPECT_EQ(doubles(&rect, 4), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_FALSE(path->IsEmpty());
    // The cast gives the returned temporary an address. It lives until the end of the statement,
    // and doubles() has copied it by then.
    EXPECT_EQ(doubles(&static_cast<const CGRect&>(path->BoundingBox()), 4), (std::vector<double>{1, 2, 3, 4}));
    // A rectangle added to a path leaves the current point at its starting corner, here x = 1.
    EXPECT_EQ(path->CurrentPoint().x, 1);
    auto copy = New<CGPath>(path);
    // The copy is another native object, so the references differ, while Equals compares the
    // shape.
    EXPECT_NE(copy->Operator_Compare(path.get()), 0);
    EXPECT_TRUE(copy->Equals(path));
    EXPECT_TRUE(path->Equals(copy));
    EXPECT_FALSE(New<CGPath>(ring().get(), false)->Equals(path));
}

TEST(CGPath, AWrapperWithoutAPathAnswersEmptyValues) {
    CGPath none;
    CGRect null = none.BoundingBox();
    EXPECT_TRUE(std::isinf(null.origin.x));
    EXPECT_EQ(none.CurrentPoint().x, 0);
    EXPECT_EQ(none.CurrentPoint().y, 0);
    EXPECT_FALSE(none.ContainsPoint(CoreGraphics::CGPointMake(0, 0), false));
    // Without a path the answer is false, so "not empty" doesn't prove that a path is held.
    EXPECT_FALSE(none.IsEmpty());
    CGRect rect = CoreGraphics::CGRectMake(9, 9, 9, 9);
    EXPECT_FALSE(none.IsRect(rect));
    // A failed IsRect leaves the out parameter untouched.
    EXPECT_EQ(rect.origin.x, 9);
    // The Owned from ring() is destroyed at the end of this statement, so the path lives on just
    // through the count the borrowing wrapper took.
    auto some = New<CGPath>(ring().get(), false);
    EXPECT_TRUE(none.Equals(Ref<CGPath>()));
    EXPECT_TRUE(none.Equals(New<CGPath>()));
    EXPECT_FALSE(none.Equals(some));
    EXPECT_FALSE(some->Equals(New<CGPath>()));
    EXPECT_TRUE(New<CGPath>(Ref<CGPath>())->IsNULL());
}

TEST(CGPath, RefusesAReferenceOfAnotherType) {
    auto red = color(CGColorSpace::DeviceRGB(), {1, 0, 0, 1});
    // The count is taken before the failed construction and compared after it: a constructor that
    // throws has no destructor call to give a reference back, so it must not keep one.
    CFIndex before = CFGetRetainCount(red->Reference());
    try {
        CGPath path(red->Reference(), false);
        FAIL();
    } catch (const framework::TypeMismatchException& e) {
        EXPECT_EQ(e.Message, "CFTypeRef " + CoreFoundation::HexAddress(red->Reference()) +
                                 " has ID CGColor but CGPath was expected.");
    }
    EXPECT_EQ(CFGetRetainCount(red->Reference()), before);
}

// One row per class: a wrapper of a native reference, borrowed or taken over, gives back what it held.
TEST(CoreGraphicsOwnership, EveryWrapperLeavesTheCountAsItFoundIt) {
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    const CGFloat values[] = {0, 0, 0, 1};
    Owned<CGColorRef> black{CGColorCreate(space.get(), values)};
    Owned<CFDataRef> data{CFDataCreate(nullptr, reinterpret_cast<const uint8_t*>("abc"), 3)};
    Owned<CGDataProviderRef> provider{CGDataProviderCreateWithCFData(data.get())};
    auto path = ring();
    // Each row names a reference whose count is watched and a lambda that builds wrappers on it
    // and lets them go before it returns. Some rows reach the reference through a second object:
    // "CGColorSpace of CGColor" watches the space while a colour made with it, and the space read
    // back from that colour, come and go.
    quartz_ownership::ExpectBalanced({
        {"CGColorSpace", space.get(), [](const void* r, bool owns) { CGColorSpace w(r, owns); }},
        {"CGColor", black.get(), [](const void* r, bool owns) { CGColor w(r, owns); }},
        {"CGColor.ColorSpace", black.get(), [](const void* r, bool owns) { CGColor(r, owns).ColorSpace(); }},
        {"CGColor.Pattern", black.get(), [](const void* r, bool owns) { CGColor(r, owns).Pattern(); }},
        {"CGColor copy", black.get(), [](const void* r, bool owns) { CGColor(New<CGColor>(r, owns), 0.5); }},
        {"CGColorSpace of CGColor", space.get(),
         [&](const void* r, bool owns) { CGColor(New<CGColorSpace>(r, owns), {{1, 1, 1, 1}}).ColorSpace(); }},
        {"CGDataProvider", provider.get(), [](const void* r, bool owns) { CGDataProvider w(r, owns); }},
        {"CFData of CGDataProvider", data.get(),
         [](const void* r, bool owns) { CGDataProvider(New<CoreFoundation::CFData>(r, owns)).CopyData(); }},
        {"CGPath", path.get(), [](const void* r, bool owns) { CGPath w(r, owns); }},
        {"CGPath copy", path.get(), [](const void* r, bool owns) { CGPath(New<CGPath>(r, owns)); }},
    });
}

}  // namespace
