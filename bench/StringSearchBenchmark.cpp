// Finds and compares over a 1 MB text of several scripts through the CF functions (the layer's own engine)
// against GNUstep's own methods in the same run: literal, case-insensitive and non-literal (canonical).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

struct UnitRange {
    objc::NSUInteger location, length;
};

constexpr objc::NSUInteger kCaseInsensitive = 1, kLiteral = 2;

// About a megabyte of UTF-8 in words of Latin, Greek, Cyrillic, CJK and emoji, the needle only at its end.
std::u16string mixedText() {
    const std::u16string words[] = {u"Straße ", u"café ", u"Ελληνικά ", u"русский ", u"日本語 ", u"😀 ",
                                    u"file10 ", u"ABC ", u"naïve ", u"한국어 "};
    std::u16string text;
    uint32_t seed = 1;
    for (std::size_t bytes = 0; bytes < 1000000 - 16;) {
        seed = seed * 1103515245u + 12345u;
        const std::u16string& word = words[(seed >> 16) % std::size(words)];
        text += word;
        bytes += objc::utf8OfCharacters(word).size();
    }
    return text;
}

struct Texts {
    Texts() {
        std::u16string units = mixedText();
        text = objc::newNSString(units + u"Nadel-é");
        same = objc::newNSString(units + u"Nadel-e\u0301");
        std::u16string upper = units;  // ASCII letters only, which GNUstep's own compare folds
        for (char16_t& unit : upper)
            if (unit >= u'a' && unit <= u'z') unit -= 0x20;
        otherCase = objc::newNSString(upper + u"NADEL-É");
        needle = objc::newNSString(u"Nadel-é");
        folded = objc::newNSString(u"NADEL-É");
        length = units.size() + 7;
    }
    CFStringRef cf(const objc::Owned& string) const {
        return static_cast<CFStringRef>(static_cast<const void*>(string.get()));
    }
    objc::Owned text, same, otherCase, needle, folded;
    std::size_t length;
};

const Texts& texts() {
    static const Texts shared;
    return shared;
}

void Find(benchmark::State& state, CFStringCompareFlags options, bool caseless) {
    const Texts& t = texts();
    CFRange found{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(CFStringFindWithOptions(t.cf(t.text), t.cf(caseless ? t.folded : t.needle),
                                                         CFRangeMake(0, static_cast<CFIndex>(t.length)), options,
                                                         &found));
    }
    if (found.location + 7 != static_cast<CFIndex>(t.length)) state.SkipWithError("the needle was not found");
}

void FoundationFind(benchmark::State& state, objc::NSUInteger options, bool caseless) {
    const Texts& t = texts();
    UnitRange found{};
    for (auto _ : state) {
        found = objc::send<UnitRange>(t.text.get(), "rangeOfString:options:range:",
                                      (caseless ? t.folded : t.needle).get(), options, UnitRange{0, t.length});
        benchmark::DoNotOptimize(found);
    }
    if (found.location + 7 != t.length) state.SkipWithError("the needle was not found");
}

// Against the same text with another last character, or in upper case throughout.
void Compare(benchmark::State& state, CFStringCompareFlags options, bool otherCase) {
    const Texts& t = texts();
    for (auto _ : state)
        benchmark::DoNotOptimize(CFStringCompareWithOptions(t.cf(t.text), t.cf(otherCase ? t.otherCase : t.same),
                                                            CFRangeMake(0, static_cast<CFIndex>(t.length)), options));
}

void FoundationCompare(benchmark::State& state, objc::NSUInteger options, bool otherCase) {
    const Texts& t = texts();
    for (auto _ : state)
        benchmark::DoNotOptimize(objc::send<objc::NSInteger>(t.text.get(), "compare:options:range:",
                                                             (otherCase ? t.otherCase : t.same).get(),
                                                             options, UnitRange{0, t.length}));
}

BENCHMARK_CAPTURE(Find, Literal, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationFind, Literal, kLiteral, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, CaseInsensitive, kCFCompareCaseInsensitive, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationFind, CaseInsensitive, kCaseInsensitive | kLiteral, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, Nonliteral, kCFCompareNonliteral, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationFind, Nonliteral, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, Literal, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationCompare, Literal, kLiteral, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, CaseInsensitive, kCFCompareCaseInsensitive, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationCompare, CaseInsensitive, kCaseInsensitive | kLiteral, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, CaseInsensitiveOtherCase, kCFCompareCaseInsensitive, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationCompare, CaseInsensitiveOtherCase, kCaseInsensitive | kLiteral, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, Nonliteral, kCFCompareNonliteral, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationCompare, Nonliteral, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, NonliteralOtherCase, kCFCompareNonliteral | kCFCompareCaseInsensitive, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationCompare, NonliteralOtherCase, kCaseInsensitive, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
