// Loops over a whole text that must take time in proportion to it, at 128 KB, 512 KB and 2 MB: a
// find-and-replace of every line end, a loop of framework finds from each match on, and one non-literal
// find over a run of marks of two classes that the search may not put in order as one sequence.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/framework/String.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"
#include "wrappers/cocoa/strings/NSString.h"

namespace {

constexpr uint32_t kLiteralSearch = 2;

// Lines of 62 "x" ended by CR LF, to `kilo` K units.
std::string crlfLines(std::size_t kilo) {
    std::string text;
    while (text.size() + 64 <= kilo * 1024) text += std::string(62, 'x') + "\r\n";
    return text;
}

void ReplaceAllLineEnds(benchmark::State& state) {
    objc::AutoreleasePool setup;
    Cocoa::NSString text(framework::String(crlfLines(static_cast<std::size_t>(state.range(0)))));
    std::size_t length = 0;
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        length = text.ReplaceAll("\r\n", "\n", kLiteralSearch, Cocoa::NSRange{0, text.Len()}).LenB();
    }
    if (length != text.Len() / 64 * 63) state.SkipWithError("not every line end was replaced");
}

// ASCII with a comma after every 1 KB, to `kilo` KB.
framework::String commaText(std::size_t kilo) {
    std::string text;
    for (std::size_t i = 0; i < kilo; ++i) text += std::string(1023, 'a') + ",";
    return framework::String(text);
}

void InStrLoop(benchmark::State& state) {
    const framework::String text = commaText(static_cast<std::size_t>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (std::size_t p = framework::String::InStr(1, text, ","); p; p = framework::String::InStr(p + 1, text, ","))
            ++found;
    }
    if (found != static_cast<std::size_t>(state.range(0))) state.SkipWithError("not every comma was found");
}

// U+0301 (above) and U+0323 (below) in turn, to `kilo` K units, with no base before them.
void MarksFind(benchmark::State& state) {
    std::u16string units;
    while (units.size() < static_cast<std::size_t>(state.range(0)) * 1024) units += u"\u0301\u0323";
    objc::Owned text = objc::newNSString(units), needle = objc::newNSString(u"x");
    auto cf = [](const objc::Owned& string) { return static_cast<CFStringRef>(static_cast<const void*>(string.get())); };
    Boolean found = true;
    for (auto _ : state)
        found = CFStringFindWithOptions(cf(text), cf(needle), CFRangeMake(0, static_cast<CFIndex>(units.size())),
                                        kCFCompareNonliteral, nullptr);
    if (found) state.SkipWithError("found a letter among the marks");
}

}  // namespace

BENCHMARK(ReplaceAllLineEnds)->Arg(128)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(InStrLoop)->Arg(128)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(MarksFind)->Arg(128)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
