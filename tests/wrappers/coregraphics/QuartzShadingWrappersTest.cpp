/*
 * Exercises the CGFunction, CGShading and CGPattern wrappers, whose native objects call back into
 * C functions with an info pointer. Small callbacks paint known colours or record what they were
 * given in file-level variables, which a test resets before relying on them. Results are checked
 * by drawing on a Canvas and reading its pixels. The ownership tests follow the info pointer: it
 * has to stay readable until Quartz lets go of the object that calls back with it, even after the
 * wrappers are gone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/Function.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/MemoryBlock.h"
#include "tests/wrappers/coregraphics/QuartzOwnership.h"
#include "wrappers/coregraphics/CGContext.h"
#include "wrappers/coregraphics/CGPattern.h"
#include "wrappers/coregraphics/CGShading.h"

using namespace CoreGraphics;
using CoreFoundation::Owned;
using framework::New;
using framework::Ref;

namespace {

// Gives the B, G, R, A byte order that Canvas::At returns.
constexpr int32_t kCairoPixels = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

struct Seen {
    int calls = 0;
    // Starts as a non-null marker, so finding nullptr later proves that a callback ran and
    // received nil info.
    void* info = reinterpret_cast<void*>(1);
};
Seen seen;

// Maps t to the colour (1 - t, 0, t, 1): t = 0 is opaque red and t = 1 opaque blue. It writes four
// values, so the range must have four pairs.
void redToBlue(void* info, const CGFloat* in, CGFloat* out) {
    ++seen.calls;
    seen.info = info;
    out[0] = 1 - in[0];
    out[1] = 0;
    out[2] = in[0];
    out[3] = 1;
}

CGFunctionCallbacks functionCallbacks{0, redToBlue, nullptr};

// The optionals let a test pass nil as distinct from an empty list. The info is nil, so the
// callbacks receive a null pointer.
Ref<CGFunction> function(const std::optional<std::vector<double>>& domain, const std::optional<std::vector<double>>& range) {
    return New<CGFunction>(nullptr, domain, range, functionCallbacks);
}

// Reaches the native function's own state, which the wrapper does not expose here. The result is
// valid only while f's native object lives; a temporary argument is enough when the answer is read
// in the same expression.
const coregraphics::Function& layerOf(const Ref<CGFunction>& f) {
    return *coregraphics::stateOf<coregraphics::Function>(f->Reference());
}

// A native context of cairo's pixels on a buffer of the test's own, with its wrapper.
struct Canvas {
    // Members are destroyed in reverse order: the wrapper, then the native context it borrows,
    // then the pixels that context draws into. Keep the declarations in this order.
    int width, height;
    std::vector<uint8_t> pixels;
    Owned<CGContextRef> native;
    Ref<CGContext> context;
    Canvas(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h * 4) {
        Owned<CGColorSpaceRef> space{CGColorSpaceCreateDeviceRGB()};
        // The pixel vector must not be resized after this, since the context keeps drawing into
        // this buffer.
        native = Owned<CGContextRef>{CGBitmapContextCreate(pixels.data(), w, h, 8, w * 4, space.get(), kCairoPixels)};
        context = New<CGContext>(native.get(), false);
    }
    // B, G, R, A of the pixel at (x, y) counted from the bottom-left.
    std::vector<int> At(int x, int y) {
        context->Flush();
        // Row 0 of the buffer is the top, so y is flipped. On a canvas 256 wide and 2 high, At(0,
        // 0) reads row 1, at byte 1024.
        const uint8_t* p = &pixels[(std::size_t(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST(CGFunction, PairsOfTheDomainAndRangeAreItsInputsAndOutputs) {
    auto f = function(std::vector<double>{0, 1}, std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1});
    ASSERT_FALSE(f->IsNULL());
    EXPECT_EQ(layerOf(f).Inputs(), 1u);
    EXPECT_EQ(layerOf(f).Outputs(), 4u);
    // Three domain values make one whole pair, and the odd 5 is not counted as an input.
    EXPECT_EQ(layerOf(function(std::vector<double>{0, 1, 5}, std::vector<double>{0, 1})).Inputs(), 1u);
    EXPECT_EQ(CGFunction::ClassID(), CGFunction::ClassID());
}

TEST(CGFunction, AnEmptyOrNilDomainOrRangeRaises) {
    const std::optional<std::vector<double>> empty = std::vector<double>{}, pair = std::vector<double>{0, 1};
    EXPECT_THROW(function(pair, empty), framework::NilObjectException);
    EXPECT_THROW(function(empty, pair), framework::NilObjectException);
    // A nil domain raises the same exception as an empty one.
    EXPECT_THROW(function(std::nullopt, pair), framework::NilObjectException);
    // One value makes no pair: Quartz refuses, and the wrapper holds nothing.
    EXPECT_TRUE(function(std::vector<double>{0}, pair)->IsNULL());
}

TEST(CGShading, DrawsThroughItsFunctionWithNilInfoAndKeepsTheFunction) {
    seen = {};
    auto f = function(std::vector<double>{0, 1}, std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1});
    // Watches the function wrapper without keeping it alive.
    std::weak_ptr<CGFunction> kept = f;
    auto shading = New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(0, 0), CGPointMake(256, 0), f, true, true);
    // From here the shading is what keeps the function wrapper alive; the native shading will call
    // through it when drawn.
    f.reset();
    EXPECT_FALSE(kept.expired());
    ASSERT_FALSE(shading->IsNULL());
    Canvas canvas(256, 2);
    canvas.context->DrawShading(shading);
    EXPECT_GT(seen.calls, 0);
    EXPECT_EQ(seen.info, nullptr);
    // The first pixel's centre is 0.5 / 256 along the axis, where red is 254.502 and blue 0.498
    // out of 255, so they round to 255 and 0.
    EXPECT_EQ(canvas.At(0, 0), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(canvas.At(255, 0), (std::vector<int>{255, 0, 0, 255}));
    shading.reset();
    // Expiry here shows that drawing left no lasting hold on the function wrapper.
    EXPECT_TRUE(kept.expired());
}

TEST(CGShading, ASpaceOrFunctionWithoutAReferenceGivesAnEmptyShading) {
    auto f = function(std::vector<double>{0, 1}, std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1});
    // The two extra numbers are the radii and select the radial constructor. This valid case shows
    // that f is usable, so the empty shadings below come from the argument that is lacking.
    auto radial = New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(0, 0), 0.5, CGPointMake(0, 0), 2.25, f, false, false);
    EXPECT_FALSE(radial->IsNULL());
    // An unusable space or function gives an empty wrapper, whereas a nil domain for CGFunction
    // raises.
    EXPECT_TRUE(New<CGShading>(New<CGColorSpace>(), CGPointMake(0, 0), CGPointMake(1, 0), f, false, false)->IsNULL());
    EXPECT_TRUE(New<CGShading>(nullptr, CGPointMake(0, 0), CGPointMake(1, 0), f, false, false)->IsNULL());
    EXPECT_TRUE(New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(0, 0), CGPointMake(1, 0), New<CGFunction>(), false, false)
                    ->IsNULL());
}

void drawRedSquare(void* info, CGContextRef context) {
    seen.info = info;
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, CGRect{{0, 0}, {10, 10}});
}

// Sets no colour of its own, so the square takes the one passed to SetFillPattern.
void drawSquare(void*, CGContextRef context) { CGContextFillRect(context, CGRect{{0, 0}, {10, 10}}); }

TEST(CGPattern, ACellTilesAtItsStepsInItsOwnOrTheGivenColour) {
    struct Case {
        bool colored;
        CGPatternDrawPatternCallback draw;
        std::vector<double> components;
        std::vector<int> color;
    };
    // A coloured pattern takes a single component, its alpha. The uncoloured one takes a full
    // colour: {0, 0, 1, 1} is opaque blue, read back as {255, 0, 0, 255}.
    for (const Case& c : {Case{true, drawRedSquare, {1}, {0, 0, 255, 255}}, Case{false, drawSquare, {0, 0, 1, 1}, {255, 0, 0, 255}}}) {
        seen = {};
        // Cells are 10 by 10. The 12.5 step across leaves 2.5 clear between columns, while the
        // 7.25 step up makes rows overlap, so gaps appear only in x.
        auto pattern = New<CGPattern>(nullptr, CGRectMake(0, 0, 10, 10), CoreGraphics::CGAffineTransformIdentity(), 12.5, 7.25,
                                      kCGPatternTilingConstantSpacing, c.colored, CGPatternCallbacks{0, c.draw, nullptr});
        ASSERT_FALSE(pattern->IsNULL());
        Canvas canvas(100, 100);
        canvas.context->SetFillPattern(pattern, c.components);
        canvas.context->FillRect(CGRectMake(0, 0, 100, 100));
        EXPECT_EQ(canvas.At(4, 50), c.color);
        EXPECT_EQ(canvas.At(12 * 5 + 6, 20), c.color);  // the sixth cell starts at 62.5
        // The limit leaves room for some colour bleeding in from neighbouring cells instead of
        // demanding fully clear.
        EXPECT_LT(canvas.At(61, 20)[3], 64);           // the gap from 60 to 62.5
        // Only drawRedSquare records its info; in the other case the marker in seen is still
        // there.
        if (c.colored) {
            EXPECT_EQ(seen.info, nullptr);
        }
    }
}

// What the release-info callbacks read from their info when Quartz let go of it, and what drawing read.
std::vector<std::string> released;
std::string drawnWith;

// Copies the text out and frees nothing, as the memory belongs to the MemoryBlock. The block must
// therefore still be alive when Quartz calls this.
void readBlockOnRelease(void* info) { released.emplace_back(static_cast<const char*>(info)); }

// Takes ownership and deletes the string, so it must run once per string, and the string must come
// from new.
void readStringOnRelease(void* info) {
    std::unique_ptr<std::string> text(static_cast<std::string*>(info));
    released.push_back(*text);
}

// The grey of the info's first letter, so that drawing reads the info too.
void greyOfInfo(void* info, const CGFloat*, CGFloat* out) {
    out[0] = out[1] = out[2] = static_cast<const char*>(info)[0] / 255.0;
    out[3] = 1;
}

void drawReadingInfo(void* info, CGContextRef context) {
    drawnWith = *static_cast<const std::string*>(info);
    CGContextFillRect(context, CGRect{{0, 0}, {10, 10}});
}

// A function whose info block holds the text.
Ref<CGFunction> functionOver(const std::string& text) {
    // One extra byte holds the terminating zero, because the callbacks read the block as a C
    // string: "function" takes 9 bytes.
    auto info = New<framework::MemoryBlock>(text.size() + 1);
    std::memcpy(info->Data(), text.c_str(), info->Size());
    CGFunctionCallbacks callbacks{0, greyOfInfo, readBlockOnRelease};
    // The local info Ref ends on return, so from then on the block lives only through what the
    // function holds.
    return New<CGFunction>(info, std::vector<double>{0, 1}, std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1}, callbacks);
}

Ref<CGShading> shadingOver(const Ref<CGFunction>& f) {
    return New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(0, 0), CGPointMake(4, 0), f, true, true);
}

TEST(CoreGraphicsOwnership, InfoLivesUntilQuartzLetsGoOfWhatCallsBackWithIt) {
    released.clear();
    // The temporary wrapper dies at the end of this statement, so "function" is recorded before
    // "shading".
    functionOver("function");
    {
        auto f = functionOver("shading");
        auto shading = shadingOver(f);
        f.reset();  // the shading's wrapper holds the last function wrapper
    }
    EXPECT_EQ(released, (std::vector<std::string>{"function", "shading"}));

    // Native objects held beyond every wrapper call back with live info.
    released.clear();
    Canvas canvas(4, 1);
    // The wrappers are temporaries gone after this statement. CFRetain adds a count before that,
    // and Owned takes it over, leaving only the native shading.
    Owned<CGShadingRef> shading{
        static_cast<CGShadingRef>(const_cast<void*>(CFRetain(shadingOver(functionOver("@drawn"))->Reference())))};
    // The string passes to the pattern, and readStringOnRelease deletes it; nothing in this test
    // may free it.
    auto pattern = New<CGPattern>(new std::string("pattern"), CGRectMake(0, 0, 10, 10), CoreGraphics::CGAffineTransformIdentity(),
                                  10, 10, kCGPatternTilingConstantSpacing, true,
                                  CGPatternCallbacks{0, drawReadingInfo, readStringOnRelease});
    canvas.context->SetFillPattern(pattern, std::vector<double>{1});
    // The fill pattern set on the context is now what keeps the native pattern alive.
    pattern.reset();
    CGContextDrawShading(canvas.native.get(), shading.get());
    EXPECT_EQ(canvas.At(1, 0), (std::vector<int>{64, 64, 64, 255}));  // '@'
    canvas.context->FillRect(CGRectMake(0, 0, 4, 1));
    EXPECT_EQ(drawnWith, "pattern");
    // Both objects have been drawn, yet neither info has been released, since the shading and the
    // context still hold them.
    EXPECT_TRUE(released.empty());
    // Dropping the last count on the shading releases its function and so the block, but leaves
    // the pattern alone.
    shading = {};
    EXPECT_EQ(released, (std::vector<std::string>{"@drawn"}));
    // The wrapper only borrows the native context, so it goes first; releasing the context then
    // lets go of the pattern.
    canvas.context = nullptr;
    canvas.native = {};
    EXPECT_EQ(released, (std::vector<std::string>{"@drawn", "pattern"}));
}

TEST(CoreGraphicsOwnership, FunctionsShadingsAndPatternsLeaveTheCountAsTheyFoundIt) {
    auto f = function(std::vector<double>{0, 1}, std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1});
    auto shading = New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(0, 0), CGPointMake(1, 0), f, false, false);
    auto pattern = New<CGPattern>(nullptr, CGRectMake(0, 0, 1, 1), CoreGraphics::CGAffineTransformIdentity(), 1, 1,
                                  kCGPatternTilingNoDistortion, true, CGPatternCallbacks{0, drawSquare, nullptr});
    quartz_ownership::ExpectBalanced({
        {"CGFunction", f->Reference(), [](const void* r, bool owns) { CGFunction w(r, owns); }},
        {"CGShading", shading->Reference(), [](const void* r, bool owns) { CGShading w(r, owns); }},
        {"CGPattern", pattern->Reference(), [](const void* r, bool owns) { CGPattern w(r, owns); }},
    });
    // A shading's wrapper gives back the count it takes of its function.
    CFIndex before = CFGetRetainCount(f->Reference());
    // The unnamed shading is destroyed within this statement, so the count can be compared
    // straight after it.
    New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(0, 0), CGPointMake(1, 0), f, true, false);
    EXPECT_EQ(CFGetRetainCount(f->Reference()), before);
}

}  // namespace
