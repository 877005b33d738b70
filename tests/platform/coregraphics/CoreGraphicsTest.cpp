/*
 * Exercises the CoreFoundation-style object rules and the behaviour of a CoreGraphics layer
 * through its C functions, using GoogleTest. It moves from rules shared by the object types (type
 * ids, retain counts, symbol lookup by framework name) to colour spaces, colours, data providers
 * and finally paths. Small helpers build the strings, colours and nested-rectangle path that
 * several tests need. Objects from Create and Copy calls are held in Owned so their reference is
 * dropped at scope end, while calls expected to fail are compared with null directly, as there is
 * nothing to release.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/framework/System.h"
#include "tests/harness/TestFiles.h"

using CoreFoundation::Owned;

namespace {

// Copies the type's description into a fixed buffer, which leaves room for 63 bytes and the
// terminator. The names compared against it are far shorter.
std::string described(CFTypeID type) {
    Owned<CFStringRef> text{CFCopyTypeIDDescription(type)};
    char buffer[64] = "";
    CFStringGetCString(text.get(), buffer, sizeof buffer, kCFStringEncodingUTF8);
    return buffer;
}

Owned<CFStringRef> cfString(const char* text) {
    return Owned<CFStringRef>{CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8)};
}

// The local colour space is released on return, so the result depends on the colour holding its
// own reference to it. Each call makes a new device space, which the colour equality test uses to
// compare colours from two separate spaces.
Owned<CGColorRef> rgb(CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    const CGFloat values[] = {r, g, b, a};
    return Owned<CGColorRef>{CGColorCreate(space.get(), values)};
}

// Two rectangles drawn in the same direction, one inside the other: the centre is wound twice.
Owned<CGMutablePathRef> ring() {
    // The outer rectangle spans 0 to 100 on both axes and the inner one 25 to 75. The path tests
    // pick their points from these ranges.
    Owned<CGMutablePathRef> path{CGPathCreateMutable()};
    CGPathAddRect(path.get(), nullptr, CGRect{{0, 0}, {100, 100}});
    CGPathAddRect(path.get(), nullptr, CGRect{{25, 25}, {50, 50}});
    return path;
}

TEST(QuartzObjects, EveryTypeHasItsOwnIdAndName) {
    struct Case {
        CFTypeID (*typeID)();
        const char* name;
    };
    const Case cases[] = {{CGColorGetTypeID, "CGColor"},         {CGColorSpaceGetTypeID, "CGColorSpace"},
                          {CGContextGetTypeID, "CGContext"},     {CGDataProviderGetTypeID, "CGDataProvider"},
                          {CGFontGetTypeID, "CGFont"},           {CGFunctionGetTypeID, "CGFunction"},
                          {CGImageGetTypeID, "CGImage"},         {CGPathGetTypeID, "CGPath"},
                          {CGPatternGetTypeID, "CGPattern"},     {CGPDFDocumentGetTypeID, "CGPDFDocument"},
                          {CGPDFPageGetTypeID, "CGPDFPage"},     {CGShadingGetTypeID, "CGShading"}};
    // Seeding the set with two CoreFoundation ids makes a CoreGraphics type that reuses one of
    // them fail too, not just a clash inside the table.
    std::set<CFTypeID> seen{CFStringGetTypeID(), CFDataGetTypeID()};
    for (const Case& c : cases) {
        CFTypeID type = c.typeID();
        EXPECT_TRUE(seen.insert(type).second) << c.name;
        // Asking a second time must give the same id, so a type may not be registered afresh on
        // each call.
        EXPECT_EQ(type, c.typeID()) << c.name;
        EXPECT_EQ(described(type), c.name);
    }
}

TEST(QuartzObjects, ReferencesAreCountedAndTypedLikeEveryCFObject) {
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    Owned<CGMutablePathRef> path{CGPathCreateMutable()};
    // Made before any type id was asked for, the colour still answers its own.
    Owned<CGColorRef> color = rgb(1, 0, 0, 1);
    EXPECT_EQ(CFGetTypeID(color.get()), CGColorGetTypeID());
    EXPECT_EQ(CFGetTypeID(space.get()), CGColorSpaceGetTypeID());
    EXPECT_EQ(CFGetTypeID(path.get()), CGPathGetTypeID());
    EXPECT_EQ(CFGetRetainCount(path.get()), 1);
    // This extra reference is paired with the CFRelease below. Without that release the path would
    // outlive its Owned holder; with one too many, the holder would release a dead object.
    CFRetain(path.get());
    EXPECT_EQ(CFGetRetainCount(path.get()), 2);
    CFRelease(path.get());
    EXPECT_EQ(CFGetRetainCount(path.get()), 1);
    // Functions of one type refuse references of another.
    EXPECT_EQ(CGColorSpaceGetNumberOfComponents(reinterpret_cast<CGColorSpaceRef>(color.get())), 0u);
    // A colour passed as a path gets the same answer as a null path: it is empty.
    EXPECT_TRUE(CGPathIsEmpty(reinterpret_cast<CGPathRef>(color.get())));
}

TEST(QuartzObjects, AnObjectGivesBackWhatItsStateHeldWhenReleased) {
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    // The count is read rather than assumed, so the later checks measure only what the colours add
    // and give back.
    CFIndex before = CFGetRetainCount(space.get());
    const CGFloat values[] = {0, 0, 0, 1};
    {
        Owned<CGColorRef> color{CGColorCreate(space.get(), values)};
        EXPECT_EQ(CFGetRetainCount(space.get()), before + 1);
        // The copy takes its own reference to the same space instead of making a new one, hence
        // before + 2 while both colours live.
        Owned<CGColorRef> copy{CGColorCreateCopyWithAlpha(color.get(), 0.5)};
        EXPECT_EQ(CFGetRetainCount(space.get()), before + 2);
    }
    // Both colours died with the block. A higher count here would mean a leaked space, a lower one
    // a release too many.
    EXPECT_EQ(CFGetRetainCount(space.get()), before);
}

TEST(QuartzObjects, CarbonReachesTheFunctionsAndDataSymbols) {
    using framework::System::FunctionAddress;
    using framework::System::SymbolAddress;
    // The library can be named by its bare framework name or by its full path, as in the next
    // check. Either way the lookup must give the very function this test is linked with.
    EXPECT_EQ(FunctionAddress("CGColorCreate", "Carbon.framework"), reinterpret_cast<void*>(&CGColorCreate));
    EXPECT_EQ(FunctionAddress("CGPathGetTypeID", "/System/Library/Frameworks/Carbon.framework/Carbon"),
              reinterpret_cast<void*>(&CGPathGetTypeID));
    // For a data symbol the lookup returns the address of the variable itself, so the result is
    // cast to a pointer and read through. The ASSERT stops the test before a null would be
    // dereferenced.
    auto* null = static_cast<const CGRect*>(SymbolAddress("CGRectNull", "Carbon.framework"));
    ASSERT_NE(null, nullptr);
    EXPECT_TRUE(std::isinf(null->origin.x) && std::isinf(null->origin.y));
    EXPECT_EQ(null->size.width, 0);
    auto* identity = static_cast<const CGAffineTransform*>(SymbolAddress("CGAffineTransformIdentity", "Carbon.framework"));
    ASSERT_NE(identity, nullptr);
    const CGFloat expected[] = {1, 0, 0, 1, 0, 0};
    // Reads the transform as six consecutive CGFloat values starting at its first field, in the
    // order a, b, c, d, tx, ty.
    EXPECT_EQ(std::vector<CGFloat>(&identity->a, &identity->a + 6), std::vector<CGFloat>(expected, expected + 6));
}

TEST(CGColorSpaceLayer, KnowsTheGenericNamesAndNoOthers) {
    struct Case {
        const char* name;
        size_t components;  // 0: unknown, no space
    };
    // One number covers both checks below: an unknown name gives a null space, and a null space
    // reports 0 components.
    for (const Case& c : {Case{"kCGColorSpaceGenericGray", 1}, Case{"kCGColorSpaceGenericRGB", 3},
                          Case{"kCGColorSpaceGenericCMYK", 0}, Case{"", 0}}) {
        Owned<CFStringRef> name = cfString(c.name);
        Owned<CGColorSpaceRef> space{CGColorSpaceCreateWithName(name.get())};
        EXPECT_EQ(space.get() != nullptr, c.components != 0) << c.name;
        EXPECT_EQ(CGColorSpaceGetNumberOfComponents(space.get()), c.components) << c.name;
    }
    EXPECT_EQ(CGColorSpaceCreateWithName(nullptr), nullptr);
    Owned<CGColorSpaceRef> a{CGColorSpaceCreateDeviceRGB()}, b{CGColorSpaceCreateDeviceRGB()};
    // Each call makes a distinct object, so each result needs its own release.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(CGColorSpaceGetNumberOfComponents(a.get()), 3u);
}

TEST(CGColorLayer, KeepsItsComponentsAndCopiesThem) {
    Owned<CGColorRef> color = rgb(1, 0.5, 0.1, 1);
    ASSERT_NE(color.get(), nullptr);
    // Must hold before the components are read, because the next lines take four values from the
    // returned pointer.
    ASSERT_EQ(CGColorGetNumberOfComponents(color.get()), 4u);
    const CGFloat* values = CGColorGetComponents(color.get());
    // The telling value is 0.1: it has no exact binary form, so storage narrower than CGFloat
    // would hand back a different number, while 1 and 0.5 would survive.
    EXPECT_EQ(std::vector<CGFloat>(values, values + 4), (std::vector<CGFloat>{1, 0.5, 0.1, 1}));  // not narrowed
    Owned<CGColorRef> faded{CGColorCreateCopyWithAlpha(color.get(), 0.25)};
    EXPECT_EQ(CGColorGetAlpha(faded.get()), 0.25);
    EXPECT_EQ(CGColorGetComponents(faded.get())[1], 0.5);
    // The same space object is expected here, not merely an equal one.
    EXPECT_EQ(CGColorGetColorSpace(faded.get()), CGColorGetColorSpace(color.get()));
    Owned<CGColorRef> copy{CGColorCreateCopy(color.get())};
    EXPECT_NE(copy.get(), color.get());
    EXPECT_TRUE(CGColorEqualToColor(copy.get(), color.get()));
    // The two differ only in alpha, 0.25 against 1, so alpha takes part in equality.
    EXPECT_FALSE(CGColorEqualToColor(faded.get(), color.get()));
    // Equal values in two device spaces are equal colours.
    EXPECT_TRUE(CGColorEqualToColor(rgb(0, 0, 1, 1).get(), rgb(0, 0, 1, 1).get()));
    EXPECT_EQ(CGColorGetPattern(color.get()), nullptr);
}

TEST(CGColorLayer, NullAnswersEmptyValues) {
    const CGFloat values[] = {1, 1};
    EXPECT_EQ(CGColorCreate(nullptr, values), nullptr);
    Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
    EXPECT_EQ(CGColorCreate(space.get(), nullptr), nullptr);
    EXPECT_EQ(CGColorCreateCopy(nullptr), nullptr);
    EXPECT_EQ(CGColorCreateCopyWithAlpha(nullptr, 1), nullptr);
    // Two nulls do not count as equal colours; the path comparison follows the same rule.
    EXPECT_FALSE(CGColorEqualToColor(nullptr, nullptr));
    EXPECT_EQ(CGColorGetColorSpace(nullptr), nullptr);
    EXPECT_EQ(CGColorGetComponents(nullptr), nullptr);
    EXPECT_EQ(CGColorGetAlpha(nullptr), 0);
    EXPECT_EQ(CGColorGetNumberOfComponents(nullptr), 0u);
    EXPECT_EQ(CGColorGetPattern(nullptr), nullptr);
}

TEST(CGDataProviderLayer, HandsOutCopiesOfItsBytes) {
    const uint8_t bytes[] = {1, 2, 3};
    Owned<CFDataRef> data{CFDataCreate(nullptr, bytes, 3)};
    Owned<CGDataProviderRef> provider{CGDataProviderCreateWithCFData(data.get())};
    Owned<CFDataRef> copy{CGDataProviderCopyData(provider.get())};
    // The caller receives a new data object with a single reference of its own, not another
    // reference to the one the provider was made from.
    EXPECT_NE(copy.get(), data.get());
    EXPECT_EQ(CFGetRetainCount(copy.get()), 1);
    ASSERT_EQ(CFDataGetLength(copy.get()), 3);
    EXPECT_EQ(CFDataGetBytePtr(copy.get())[2], 3);
    EXPECT_EQ(CGDataProviderCreateWithCFData(nullptr), nullptr);
    EXPECT_EQ(CGDataProviderCopyData(nullptr), nullptr);
}

TEST(CGDataProviderLayer, ReadsFileURLsOnly) {
    std::string file = testfiles::home() + "/bytes.bin";
    // The content starts with a zero byte, so its length is given explicitly; otherwise the string
    // would end before its first character. It also shows that the bytes are not handled as C
    // text.
    testfiles::write(file, std::string("\0abc", 4));
    auto url = [](const std::string& text) {
        return Owned<CFURLRef>{CFURLCreateWithString(nullptr, cfString(text.c_str()).get(), nullptr)};
    };
    // The temporary URL is released at the end of this statement, yet the provider must still
    // deliver the bytes on the next line.
    Owned<CGDataProviderRef> provider{CGDataProviderCreateWithURL(url("file://" + file).get())};
    Owned<CFDataRef> copy{CGDataProviderCopyData(provider.get())};
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(copy.get())), CFDataGetLength(copy.get())),
              std::string("\0abc", 4));
    // A missing file, a directory and a URL of another scheme all give no provider. The last entry
    // is spelled as std::string because a braced list in a range-for needs elements of one type.
    for (const std::string& text : {"file://" + file + ".missing", "file://" + testfiles::home(), std::string("http://localhost/x")})
        EXPECT_EQ(CGDataProviderCreateWithURL(url(text).get()), nullptr) << text;
    EXPECT_EQ(CGDataProviderCreateWithURL(nullptr), nullptr);
}

TEST(CGPathLayer, WindingAndEvenOddDifferInsideARing) {
    auto path = ring();
    const CGPoint centre{50, 50}, band{10, 10}, outside{150, 50};
    // The final argument selects the even-odd rule. The centre (50, 50) lies in both rectangles,
    // so its winding is 2: inside by the non-zero rule, outside by even-odd because 2 is even. The
    // point (10, 10) has winding 1 and is inside by either.
    EXPECT_TRUE(CGPathContainsPoint(path.get(), nullptr, centre, false));
    EXPECT_FALSE(CGPathContainsPoint(path.get(), nullptr, centre, true));
    EXPECT_TRUE(CGPathContainsPoint(path.get(), &CGAffineTransformIdentity, centre, false));
    EXPECT_TRUE(CGPathContainsPoint(path.get(), nullptr, band, true));
    EXPECT_FALSE(CGPathContainsPoint(path.get(), nullptr, outside, false));
    // The transform moves the path, not the point.
    const CGAffineTransform shift{1, 0, 0, 1, 100, 0};
    // Shifted by 100 in x, the outer rectangle covers 100 to 200, so (150, 50) falls inside and
    // (10, 10) is left of it. Moving the point instead would test (250, 50) and fail.
    EXPECT_TRUE(CGPathContainsPoint(path.get(), &shift, outside, false));
    EXPECT_FALSE(CGPathContainsPoint(path.get(), &shift, band, false));
}

TEST(CGPathLayer, BoundsAndCurrentPointFollowTheElements) {
    Owned<CGMutablePathRef> path{CGPathCreateMutable()};
    EXPECT_TRUE(CGPathIsEmpty(path.get()));
    CGRect box = CGPathGetBoundingBox(path.get());
    // An empty path has no extent, so its box has an infinite origin, like CGRectNull, rather than
    // a zero rectangle that would suggest a real place.
    EXPECT_TRUE(std::isinf(box.origin.x));
    CGPathAddEllipseInRect(path.get(), nullptr, CGRect{{10, 20}, {30, 40}});
    box = CGPathGetBoundingBox(path.get());
    EXPECT_NEAR(box.origin.x, 10, 1e-9);
    EXPECT_NEAR(box.origin.y, 20, 1e-9);
    EXPECT_NEAR(box.size.width, 30, 1e-9);
    EXPECT_NEAR(box.size.height, 40, 1e-9);
    // The ellipse's box runs from 10 to 40 in x and 20 to 60 in y, so the middle of the right side
    // is (40, 40).
    CGPoint current = CGPathGetCurrentPoint(path.get());
    EXPECT_EQ(current.x, 40);  // a closed ellipse ends where it began: the middle of the right side
    EXPECT_EQ(current.y, 40);
    const CGAffineTransform scale{2, 0, 0, 2, 0, 0};
    // The transform applies to the point as it is added: (1, 2) is stored as (2, 4). It does not
    // carry over to the next call, which passes none and adds (7, 9) unchanged.
    CGPathMoveToPoint(path.get(), &scale, 1, 2);
    CGPathAddLineToPoint(path.get(), nullptr, 7, 9);
    current = CGPathGetCurrentPoint(path.get());
    EXPECT_EQ(current.x, 7);
    // Closing returns the current point to the start of the latest sub-path, the transformed (2,
    // 4), not to the start of the ellipse.
    CGPathCloseSubpath(path.get());
    current = CGPathGetCurrentPoint(path.get());
    EXPECT_EQ(current.x, 2);
    EXPECT_EQ(current.y, 4);
    EXPECT_FALSE(CGPathIsEmpty(path.get()));
}

TEST(CGPathLayer, ApplyWalksTheElementsInOrder) {
    Owned<CGMutablePathRef> path{CGPathCreateMutable()};
    CGPathAddLineToPoint(path.get(), nullptr, 5, 5);  // no current point: not added
    CGPathMoveToPoint(path.get(), nullptr, 1, 2);
    CGPathAddLineToPoint(path.get(), nullptr, 3, 4);
    CGPathCloseSubpath(path.get());
    CGPathAddLineToPoint(path.get(), nullptr, 5, 6);  // starts again where the closed sub-path began
    std::vector<std::pair<CGPathElementType, CGPoint>> seen;
    // The callback is a plain C function pointer, so the lambda captures nothing and reaches the
    // vector through info. A close element carries no points, so a placeholder is stored instead
    // of reading points[0].
    CGPathApply(path.get(), &seen, [](void* info, const CGPathElement* element) {
        CGPoint point = element->type == kCGPathElementCloseSubpath ? CGPoint{0, 0} : element->points[0];
        static_cast<decltype(seen)*>(info)->push_back({element->type, point});
    });
    // Six calls end as five elements: the first line is dropped, and the line after the close
    // brings a move of its own back to (1, 2).
    ASSERT_EQ(seen.size(), 5u);
    const CGPathElementType types[] = {kCGPathElementMoveToPoint, kCGPathElementAddLineToPoint,
                                       kCGPathElementCloseSubpath, kCGPathElementMoveToPoint,
                                       kCGPathElementAddLineToPoint};
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].first, types[i]) << i;
    EXPECT_EQ(seen[3].second.x, 1);
    EXPECT_EQ(seen[4].second.y, 6);
}

TEST(CGPathLayer, IsRectKnowsOneRectangleOnly) {
    // Builds one sub-path from the corner list. The list must not be empty, since its first point
    // is read unconditionally for the move.
    auto lines = [](std::vector<CGPoint> points, bool close) {
        Owned<CGMutablePathRef> path{CGPathCreateMutable()};
        CGPathMoveToPoint(path.get(), nullptr, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) CGPathAddLineToPoint(path.get(), nullptr, points[i].x, points[i].y);
        if (close) CGPathCloseSubpath(path.get());
        return path;
    };
    Owned<CGMutablePathRef> added{CGPathCreateMutable()};
    CGPathAddRect(added.get(), nullptr, CGRect{{1, 2}, {3, 4}});
    CGRect rect{};
    EXPECT_TRUE(CGPathIsRect(added.get(), &rect));
    EXPECT_EQ(rect.origin.x, 1);
    EXPECT_EQ(rect.origin.y, 2);
    EXPECT_EQ(rect.size.width, 3);
    EXPECT_EQ(rect.size.height, 4);
    struct Case {
        const char* name;
        std::vector<CGPoint> points;
        bool close, isRect;
    };
    // Direction does not matter, and four corners left open still count. The triangle repeats its
    // start, so it has only three distinct corners. The skewed shape has an edge from (0, 0) to
    // (5, 1) that is parallel to neither axis. The last shape covers a plain 5 by 5 square, but
    // the extra point (0, 2) on its left edge is enough to refuse it.
    const Case cases[] = {
        {"clockwise, back to the start", {{0, 0}, {0, 5}, {5, 5}, {5, 0}, {0, 0}}, false, true},
        {"open corners", {{0, 0}, {5, 0}, {5, 5}, {0, 5}}, false, true},
        {"triangle", {{0, 0}, {5, 0}, {5, 5}, {0, 0}}, true, false},
        {"skewed", {{0, 0}, {5, 1}, {5, 5}, {0, 5}}, true, false},
        {"five sides", {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 2}, {0, 0}}, true, false},
    };
    // The output rectangle may be null when only the yes or no answer is wanted.
    for (const Case& c : cases) EXPECT_EQ(CGPathIsRect(lines(c.points, c.close).get(), nullptr), c.isRect) << c.name;
    Owned<CGMutablePathRef> ellipse{CGPathCreateMutable()};
    CGPathAddEllipseInRect(ellipse.get(), nullptr, CGRect{{0, 0}, {5, 5}});
    EXPECT_FALSE(CGPathIsRect(ellipse.get(), &rect));
}

TEST(CGPathLayer, CopiesAreEqualAndIndependent) {
    auto path = ring();
    Owned<CGPathRef> copy{CGPathCreateCopy(path.get())};
    EXPECT_NE(copy.get(), path.get());
    EXPECT_TRUE(CGPathEqualToPath(copy.get(), path.get()));
    // Only the original is changed. If the copy shared its elements, the two would still compare
    // equal afterwards.
    CGPathAddLineToPoint(path.get(), nullptr, 1, 1);
    EXPECT_FALSE(CGPathEqualToPath(copy.get(), path.get()));
    EXPECT_FALSE(CGPathEqualToPath(copy.get(), nullptr));
}

TEST(CGPathLayer, NullAnswersEmptyValues) {
    CGRect rect{{7, 7}, {7, 7}};
    EXPECT_EQ(CGPathCreateCopy(nullptr), nullptr);
    // The calls without a result must simply return on a null path. The apply callback fails the
    // test if it is run at all.
    CGPathMoveToPoint(nullptr, nullptr, 1, 1);
    CGPathAddRect(nullptr, nullptr, rect);
    CGPathApply(nullptr, nullptr, [](void*, const CGPathElement*) { FAIL(); });
    EXPECT_TRUE(std::isinf(CGPathGetBoundingBox(nullptr).origin.x));
    EXPECT_EQ(CGPathGetCurrentPoint(nullptr).x, 0);
    EXPECT_FALSE(CGPathContainsPoint(nullptr, nullptr, CGPoint{0, 0}, false));
    EXPECT_TRUE(CGPathIsEmpty(nullptr));
    EXPECT_FALSE(CGPathIsRect(nullptr, &rect));
    // The 7s mark the rectangle as untouched: a negative answer must leave the caller's output as
    // it was.
    EXPECT_EQ(rect.origin.x, 7);
    EXPECT_FALSE(CGPathEqualToPath(nullptr, nullptr));
}

}  // namespace
