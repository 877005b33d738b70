// The cost of the one send path (selector by name, exception frame, nil test) against the same message
// sent by hand through the runtime.
#include <benchmark/benchmark.h>

#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Send.h"
#include "platform/objc/NativeStrings.h"

namespace {

void WrapperSend(benchmark::State& state) {
    objc::AutoreleasePool pool;
    objc::Owned text = objc::newNSString(u"Pro Tools Preferences");
    for (auto _ : state) benchmark::DoNotOptimize(objc::send<objc::NSUInteger>(text.get(), "length"));
}

void HandMadeSend(benchmark::State& state) {
    objc::AutoreleasePool pool;
    objc::Owned text = objc::newNSString(u"Pro Tools Preferences");
    for (auto _ : state) {
        SEL selector = sel_registerName("length");
        auto method = objc::function_cast<objc::NSUInteger (*)(objc::Id, SEL)>(objc_msg_lookup(text.get(), selector));
        benchmark::DoNotOptimize(method(text.get(), selector));
    }
}

BENCHMARK(WrapperSend);
BENCHMARK(HandMadeSend);

}  // namespace

BENCHMARK_MAIN();
