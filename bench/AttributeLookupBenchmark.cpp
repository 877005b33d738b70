/*
 * Times reading the font attribute at successive positions of one shared attributed string, once
 * through the wrapper with the attribute named as text, and once by sending the Objective-C
 * message with the key object itself. Both walk the same string in the same order, one character
 * per iteration, and drain an autorelease pool each time.
 */
#include <benchmark/benchmark.h>

#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/cocoa/text/NSMutableAttributedString.h"

namespace {

constexpr int kRuns = 2000;

// The symbol's address is that of a variable holding the key, so one dereference gives the string
// object.
objc::Id fontKey() { return *static_cast<objc::Id*>(Cocoa::NSAttributedString::NSFontAttributeName()); }

// A string of 2,000 one-character runs whose fonts alternate in size, so that no two runs merge.
framework::Ref<Cocoa::NSMutableAttributedString>& text() {
    // Built by whichever benchmark asks first, before its timed loop, and kept until the process
    // ends.
    static auto* shared = [] {
        // Fonts need the application's display back-end.
        objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication");
        auto* made = new framework::Ref<Cocoa::NSMutableAttributedString>(framework::New<Cocoa::NSMutableAttributedString>());
        for (int n = 0; n < kRuns; ++n) {
            objc::AutoreleasePool pool;
            auto font = Cocoa::NSFont::FontWithName("DejaVuSans", n % 2 ? 12.0f : 13.0f);
            (*made)->AppendAttributedString(
                framework::New<Cocoa::NSAttributedString>("x", Cocoa::NSDictionary::CreateFromObject(fontKey(), font->id())));
        }
        return made;
    }();
    return *shared;
}

void BM_AttributeBySymbolName(benchmark::State& state) {
    auto& string = text();
    int32_t index = 0;
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        Cocoa::NSRange run;
        benchmark::DoNotOptimize(string->AttributeAtIndex("NSFontAttributeName", index, run));
        // Each step lands in another run; after 1999 the index returns to 0.
        index = (index + 1) % kRuns;
    }
}
BENCHMARK(BM_AttributeBySymbolName);

void BM_AttributeDirectly(benchmark::State& state) {
    objc::Id string = text()->id();
    objc::Id key = fontKey();
    objc::NSUInteger index = 0;
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        Cocoa::NSRange run;
        benchmark::DoNotOptimize(objc::send<objc::Id>(string, "attribute:atIndex:effectiveRange:", key, index, &run));
        index = (index + 1) % kRuns;
    }
}
BENCHMARK(BM_AttributeDirectly);

}  // namespace

BENCHMARK_MAIN();
