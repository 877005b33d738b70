/*
 * Times posting one notification through the notification center's wrapper against sending the
 * same post straight to the native center. Both benchmarks share one observer, sender and info
 * dictionary, made before the timed loops, so the cost of delivery falls on both alike. The direct
 * loop makes its name string anew for each post, so that conversion counts in its time.
 */
#include <benchmark/benchmark.h>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/bundles/NotificationObserver.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/services/NSNotificationCenter.h"
#include "wrappers/cocoa/strings/NSString.h"

namespace {

// One observer of the benchmark's name, counting deliveries, and the parts of every post.
struct Setup {
    framework::Ref<Cocoa::NotificationObserver> observer =
        framework::New<Cocoa::NotificationObserver>("Corvane.Benchmark", nullptr);
    framework::Ref<Cocoa::NSString> object = framework::New<Cocoa::NSString>(framework::String("sender"));
    framework::Ref<Cocoa::NSDictionary> info;
    int64_t delivered = 0;

    Setup() {
        objc::Owned key = objc::toNSString("k"), value = objc::toNSString("v");
        // The dictionary retains its key and value, so the owning locals can let go of theirs when
        // the constructor ends.
        info = framework::New<Cocoa::NSDictionary>(
            objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", value.get(),
                                 key.get()),
            false);
        observer->HandleNotification = [this](Cocoa::NotificationObserver&, const auto&) { ++delivered; };
    }
};

Setup& setup() {
    // Made on the first call and never deleted, so the handler's captured this stays valid for the
    // whole run, and the second benchmark posts to the same observer instead of adding another.
    static auto* shared = new Setup;
    return *shared;
}

void BM_PostThroughTheWrapper(benchmark::State& state) {
    Setup& s = setup();
    auto center = Cocoa::NSNotificationCenter::DefaultCenter();
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        center->PostNotification("Corvane.Benchmark", s.object, s.info);
    }
}
BENCHMARK(BM_PostThroughTheWrapper);

void BM_PostDirectly(benchmark::State& state) {
    Setup& s = setup();
    objc::Id center = Cocoa::NSNotificationCenter::DefaultCenter()->id();
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        objc::Owned name = objc::toNSString("Corvane.Benchmark");
        objc::send(center, "postNotificationName:object:userInfo:", name.get(), s.object->id(), s.info->id());
    }
}
BENCHMARK(BM_PostDirectly);

}  // namespace

BENCHMARK_MAIN();
