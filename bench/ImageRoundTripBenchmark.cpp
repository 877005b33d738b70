// A 512 × 512 picture made a Cocoa image and drawn back into a new picture: through the image wrapper, and
// through the same native and Quartz calls made directly. The wrapper should stay within 1.3 times the
// direct calls' time.
#include <benchmark/benchmark.h>

#include "platform/corefoundation/Owned.h"
#include "platform/framework/gui/Picture.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/graphics/NSImage.h"

using CoreFoundation::Owned;
using framework::gui::Picture;

namespace {

constexpr int kSide = 512;

// Paints x from 0 to 256 (kSide / 2) over the full height in an opaque colour and leaves the other
// half as the new picture came.
framework::Ref<Picture> filledPicture() {
    auto picture = framework::New<Picture>(kSide, kSide);
    auto quartz = static_cast<CGContextRef>(picture->Graphics()->Handle(5));
    CGContextSetRGBFillColor(quartz, 0.8, 0.3, 0.1, 1);
    CGContextFillRect(quartz, CGRect{{0, 0}, {kSide / 2, kSide}});
    return picture;
}

void NativeRoundTrip(benchmark::State& state) {
    // Made before the loop, so filling it isn't part of the measured time.
    auto picture = filledPicture();
    for (auto _ : state) {
        // Drained at the end of each iteration, so autoreleased objects don't pile up over the
        // run. The wrapper's loop does the same, which puts the pool's cost on both sides.
        objc::AutoreleasePool pool;
        Owned<CGImageRef> image{static_cast<CGImageRef>(picture->CopyOSHandle(0))};
        objc::Id allocated = objc::send<objc::Id>(objc::as_id(objc::lookUpClass("NSImage")), "alloc");
        // The init call takes over the reference from alloc, so only its result is owned. A zero
        // size stands for the image's own pixel size, 512 × 512 here.
        objc::Owned native(objc::send<objc::Id>(allocated, "initWithCGImage:size:", static_cast<const void*>(image.get()),
                                                Cocoa::NSSize{0, 0}));
        Cocoa::NSRect rect{{0, 0}, objc::send<Cocoa::NSSize>(native.get(), "size")};
        // The image returned isn't owned here, so it has to be drawn before the pool goes at the
        // end of the iteration.
        auto back = objc::send<CGImageRef>(native.get(), "CGImageForProposedRect:context:hints:", &rect, objc::Id{nullptr},
                                           objc::Id{nullptr});
        auto result = framework::New<Picture>(int(CGImageGetWidth(back)), int(CGImageGetHeight(back)));
        Owned<CGContextRef> quartz{result->NewQuartzContext()};
        CGContextDrawImage(quartz.get(), CGRect{{0, 0}, {kSide, kSide}}, back);
        benchmark::DoNotOptimize(result);
    }
}

void WrapperRoundTrip(benchmark::State& state) {
    auto picture = filledPicture();
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        benchmark::DoNotOptimize(Cocoa::NSImage::CreateWithPicture(picture)->MakePicture());
    }
}

}  // namespace

BENCHMARK(NativeRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(WrapperRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
