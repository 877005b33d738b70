// Reading and writing every pixel of a 256 × 256 bitmap through the wrapper, against sending
// getPixel:atX:y: and setPixel:atX:y: straight to the representation: the wrapper's share should stay small.
#include <benchmark/benchmark.h>

#include "platform/objc/Send.h"
#include "wrappers/cocoa/graphics/NSBitmapImageRep.h"

namespace {

constexpr int kSide = 256;

framework::Ref<Cocoa::NSBitmapImageRep> bitmap() {
    return framework::New<Cocoa::NSBitmapImageRep>(framework::New<framework::MemoryBlock>(sizeof(void*)), kSide, kSide,
                                                   8, 4, true, false, "NSCalibratedRGBColorSpace", kSide * 4, 32);
}

void WrapperGetThenSetPixel(benchmark::State& state) {
    auto rep = bitmap();
    for (auto _ : state)
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) rep->SetPixel(rep->GetPixel(x, y), kSide - 1 - x, y);
}
BENCHMARK(WrapperGetThenSetPixel)->Unit(benchmark::kMillisecond);

void DirectGetThenSetPixel(benchmark::State& state) {
    auto rep = bitmap();
    objc::NSUInteger pixel[4];
    for (auto _ : state)
        for (objc::NSInteger y = 0; y < kSide; ++y)
            for (objc::NSInteger x = 0; x < kSide; ++x) {
                objc::send<void>(rep->id(), "getPixel:atX:y:", pixel, x, y);
                objc::send<void>(rep->id(), "setPixel:atX:y:", pixel, objc::NSInteger{kSide - 1 - x}, y);
            }
}
BENCHMARK(DirectGetThenSetPixel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
