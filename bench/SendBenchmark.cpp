// The cost of the one send path (selector by name, exception frame, nil test) against the same message
// sent by hand through the runtime; and both with the selector registered once, as a hot call site keeps it,
// which leaves the frame and the nil test as the send path's own cost.
#include <benchmark/benchmark.h>

#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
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

void WrapperSendRegisteredSelector(benchmark::State& state) {
    objc::AutoreleasePool pool;
    objc::Owned text = objc::newNSString(u"Pro Tools Preferences");
    static const objc::Sel length = objc::selector("length");
    for (auto _ : state) benchmark::DoNotOptimize(objc::send<objc::NSUInteger>(text.get(), length));
}

void HandMadeSendRegisteredSelector(benchmark::State& state) {
    objc::AutoreleasePool pool;
    objc::Owned text = objc::newNSString(u"Pro Tools Preferences");
    static const SEL selector = sel_registerName("length");
    for (auto _ : state) {
        auto method = objc::function_cast<objc::NSUInteger (*)(objc::Id, SEL)>(objc_msg_lookup(text.get(), selector));
        benchmark::DoNotOptimize(method(text.get(), selector));
    }
}

BENCHMARK(WrapperSend);
BENCHMARK(HandMadeSend);
BENCHMARK(WrapperSendRegisteredSelector);
BENCHMARK(HandMadeSendRegisteredSelector);

}  // namespace

BENCHMARK_MAIN();
