// Finds and compares over a 1 MB text of several scripts through the CF functions (the layer's own engine)
// against GNUstep's own methods in the same run: literal, case-insensitive and non-literal (canonical); and
// the usual loops of finds, every match of a text (one every kilobyte) and an anchored find at each of
// 10,000 places, over 1 MB and 4 MB, which take time in proportion to the text.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

// Passed and returned by value through objc::send where Foundation has an NSRange, so it must keep
// that layout: two unsigned words, location first. Both count UTF-16 units, not bytes or
// characters.
struct UnitRange {
    objc::NSUInteger location, length;
};

// Bits of Foundation's option mask, joined with |. Foundation searches non-literally unless
// kLiteral is set, whereas CF searches literally unless kCFCompareNonliteral is set, so the two
// masks of a benchmark pair differ in that bit.
constexpr objc::NSUInteger kCaseInsensitive = 1, kLiteral = 2, kBackwards = 4, kAnchored = 8,
                            kDiacriticInsensitive = 128, kWidthInsensitive = 256;

// About `megabytes` of UTF-8 in words of Latin, Greek, Cyrillic, CJK and emoji, the needle only at its end, or
// with `every` also after each such many units.
std::u16string mixedText(std::size_t megabytes = 1, std::size_t every = 0) {
    const std::u16string words[] = {u"Straße ", u"café ", u"Ελληνικά ", u"русский ", u"日本語 ", u"😀 ",
                                    u"file10 ", u"ABC ", u"naïve ", u"한국어 "};
    std::u16string text;
    uint32_t seed = 1;
    // `bytes` counts the words alone, not the needles put between them. The bound is unsigned, so
    // `megabytes` must be at least 1: with 0 the subtraction wraps to a huge number.
    for (std::size_t bytes = 0, next = every; bytes < megabytes * 1000000 - 16;) {
        // A fixed seed and wrapping 32-bit arithmetic give the same text in every run, so timings
        // stay comparable.
        seed = seed * 1103515245u + 12345u;
        // The index comes from the high half because the low bits of such a generator repeat after
        // short cycles. The first seed is 1103527590, which shifted is 16838, and modulo 10 picks
        // word 8, "naïve ".
        const std::u16string& word = words[(seed >> 16) % std::size(words)];
        text += word;
        // The needle goes in after the word that reaches the mark, so no word is split. The next
        // mark counts from the planned place, not from the real one, so the small overshoots do
        // not add up over the text.
        if (every && text.size() >= next) text += u"Nadel-é ", next += every;
        bytes += objc::utf8OfCharacters(word).size();
    }
    return text;
}

struct Texts {
    Texts() {
        // No needle is inside these units, so a forward find has to cross all of them before it
        // meets the one appended below.
        std::u16string units = mixedText();
        text = objc::newNSString(units + u"Nadel-é");
        // The last letter is written as e and a combining accent. It is canonically equal to the é
        // of `text` but differs unit by unit, so a literal compare is decided at the very end and
        // a non-literal one finds the two equal.
        same = objc::newNSString(units + u"Nadel-e\u0301");
        std::u16string upper = units;  // ASCII letters only, which GNUstep's own compare folds
        for (char16_t& unit : upper)
            if (unit >= u'a' && unit <= u'z') unit -= 0x20;
        // The loop above leaves letters such as ß and é as they are, so the capital É is written
        // out here. It is the one letter beyond ASCII whose case differs from `text`, and it
        // stands last.
        otherCase = objc::newNSString(upper + u"NADEL-É");
        needle = objc::newNSString(u"Nadel-é");
        folded = objc::newNSString(u"NADEL-É");
        // Seven is the length of the needle in UTF-16 units, with é as one unit. The finds rely on
        // it to work out where the match must begin.
        length = units.size() + 7;
    }
    // Hands the same object to CF under its own pointer type, without a copy or a new reference,
    // so the result is good for as long as the Owned holds the string.
    CFStringRef cf(const objc::Owned& string) const {
        return static_cast<CFStringRef>(static_cast<const void*>(string.get()));
    }
    objc::Owned text, same, otherCase, needle, folded;
    std::size_t length;
};

// Built at the first call and then shared. The benchmarks call it ahead of their timing loop, so
// building the text is not measured.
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
    // The match must end exactly where the text ends. After a miss `found` still holds its zeros,
    // and 0 + 7 is not the length, so a failed find is reported instead of being timed as a fast
    // one.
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
    // A miss answers NSNotFound, a location far beyond the text, so the sum cannot equal the
    // length.
    if (found.location + 7 != t.length) state.SkipWithError("the needle was not found");
}

// Against the same text with another last character, or in upper case throughout.
void Compare(benchmark::State& state, CFStringCompareFlags options, bool otherCase) {
    // The texts agree, or differ in case alone, up to their last letter, so no early difference
    // can cut the compare short. The range applies to `text`; the other string takes part whole.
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

// A text of `megabytes` with the needle every kilobyte, and the needle.
struct LoopTexts {
    explicit LoopTexts(std::size_t megabytes) {
        // The spacing is 1024 UTF-16 units, which in this mix of scripts is more than 1024 bytes
        // of UTF-8.
        std::u16string units = mixedText(megabytes, 1024);
        text = objc::newNSString(units);
        needle = objc::newNSString(u"Nadel-é");
        length = units.size();
    }
    CFStringRef cf(const objc::Owned& string) const {
        return static_cast<CFStringRef>(static_cast<const void*>(string.get()));
    }
    objc::Owned text, needle;
    std::size_t length;
};

// The first call builds both texts, whichever size it asks for. Any argument other than 1 gets the
// 4 MB text, so a new size needs a text of its own here.
const LoopTexts& loopTexts(std::size_t megabytes) {
    static const LoopTexts one(1), four(4);
    return megabytes == 1 ? one : four;
}

// Every match, each find over the rest of the text (before the last match, backwards).
void FindLoop(benchmark::State& state, CFStringCompareFlags options) {
    const LoopTexts& t = loopTexts(static_cast<std::size_t>(state.range(0)));
    const CFIndex length = static_cast<CFIndex>(t.length);
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        CFRange rest = CFRangeMake(0, length), found{};
        // `found` is read only after a successful find. A match at 1030 of length 7 leaves the
        // range from 1037 to the end, or the first 1030 units when going backwards. The range
        // shrinks with each match, which ends the loop.
        while (CFStringFindWithOptions(t.cf(t.text), t.cf(t.needle), rest, options, &found)) {
            ++matches;
            rest = (options & kCFCompareBackwards) ? CFRangeMake(0, found.location)
                                                   : CFRangeMake(found.location + found.length,
                                                                 length - found.location - found.length);
        }
    }
    // The divisor is a little above the spacing of 1024 to allow for needles landing late and for
    // the tail. A length of 1,100,000 asks for 1000 matches where about 1074 were placed.
    if (matches < t.length / 1100) state.SkipWithError("the matches were not all found");
}

void FoundationFindLoop(benchmark::State& state, objc::NSUInteger options) {
    const LoopTexts& t = loopTexts(static_cast<std::size_t>(state.range(0)));
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (UnitRange rest{0, t.length};;) {
            const UnitRange found = objc::send<UnitRange>(t.text.get(), "rangeOfString:options:range:",
                                                          t.needle.get(), options, rest);
            // An empty range is how Foundation reports a miss. Its location must not enter the
            // arithmetic below.
            if (found.length == 0) break;
            ++matches;
            rest = (options & kBackwards) ? UnitRange{0, found.location}
                                          : UnitRange{found.location + found.length,
                                                      t.length - found.location - found.length};
        }
    }
    if (matches < t.length / 1100) state.SkipWithError("the matches were not all found");
}

// An anchored find at each of 10,000 places spread over the text, each over the rest of it.
void AnchoredFinds(benchmark::State& state, CFStringCompareFlags options) {
    const LoopTexts& t = loopTexts(static_cast<std::size_t>(state.range(0)));
    // Rounding down keeps every start inside the text. A length of 645,678 gives a step of 64 and
    // a last start of 639,936. A text under 10,000 units would give a step of 0 and no finds.
    const CFIndex length = static_cast<CFIndex>(t.length), step = length / 10000;
    CFRange found{};
    for (auto _ : state)
        for (CFIndex at = 0; at < step * 10000; at += step)
            benchmark::DoNotOptimize(
                CFStringFindWithOptions(t.cf(t.text), t.cf(t.needle), CFRangeMake(at, length - at), options, &found));
}

// Most places do not hold the needle, so a miss is the usual answer here, and the result goes to
// DoNotOptimize just to keep the call from being dropped.
void FoundationAnchoredFinds(benchmark::State& state, objc::NSUInteger options) {
    const LoopTexts& t = loopTexts(static_cast<std::size_t>(state.range(0)));
    const std::size_t step = t.length / 10000;
    for (auto _ : state)
        for (std::size_t at = 0; at < step * 10000; at += step)
            benchmark::DoNotOptimize(objc::send<UnitRange>(t.text.get(), "rangeOfString:options:range:",
                                                           t.needle.get(), options, UnitRange{at, t.length - at}));
}

// Registers both engines side by side under one name, at 1 and 4 MB. Time in proportion to the
// text shows as about four times from one size to the other; if each find worked through the whole
// rest, four times the matches over four times the text would make it about sixteen.
#define FIND_LOOP(name, cfOptions, nsOptions)                                                            \
    BENCHMARK_CAPTURE(FindLoop, name, cfOptions)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);         \
    BENCHMARK_CAPTURE(FoundationFindLoop, name, nsOptions)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)

// CF takes no flag for a literal search, while Foundation has to be told.
FIND_LOOP(Literal, 0, kLiteral);
FIND_LOOP(CaseInsensitive, kCFCompareCaseInsensitive, kCaseInsensitive | kLiteral);
FIND_LOOP(Nonliteral, kCFCompareNonliteral, 0);
// Leaving out kLiteral is what makes the Foundation side non-literal here, to match
// kCFCompareNonliteral.
FIND_LOOP(CaseInsensitiveNonliteral, kCFCompareCaseInsensitive | kCFCompareNonliteral, kCaseInsensitive);
FIND_LOOP(DiacriticInsensitiveNonliteral, kCFCompareDiacriticInsensitive | kCFCompareNonliteral,
          kDiacriticInsensitive);
FIND_LOOP(WidthInsensitive, kCFCompareWidthInsensitive, kWidthInsensitive | kLiteral);
FIND_LOOP(Backwards, kCFCompareBackwards, kBackwards | kLiteral);
FIND_LOOP(BackwardsCaseInsensitiveNonliteral,
          kCFCompareBackwards | kCFCompareCaseInsensitive | kCFCompareNonliteral, kBackwards | kCaseInsensitive);

#define ANCHORED_FINDS(name, cfOptions, nsOptions)                                                       \
    BENCHMARK_CAPTURE(AnchoredFinds, name, cfOptions)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);    \
    BENCHMARK_CAPTURE(FoundationAnchoredFinds, name, nsOptions)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)

ANCHORED_FINDS(Literal, kCFCompareAnchored, kAnchored | kLiteral);
ANCHORED_FINDS(CaseInsensitive, kCFCompareAnchored | kCFCompareCaseInsensitive, kAnchored | kCaseInsensitive | kLiteral);
ANCHORED_FINDS(Nonliteral, kCFCompareAnchored | kCFCompareNonliteral, kAnchored);
ANCHORED_FINDS(CaseInsensitiveNonliteral, kCFCompareAnchored | kCFCompareCaseInsensitive | kCFCompareNonliteral,
               kAnchored | kCaseInsensitive);
// Anchored and backwards together test the end of the range. That is the end of the text for all
// the starts, so the finds differ only in how much text lies before it.
ANCHORED_FINDS(BackwardsCaseInsensitiveNonliteral,
               kCFCompareAnchored | kCFCompareBackwards | kCFCompareCaseInsensitive | kCFCompareNonliteral,
               kAnchored | kBackwards | kCaseInsensitive);

BENCHMARK_CAPTURE(Find, Literal, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationFind, Literal, kLiteral, false)->Unit(benchmark::kMillisecond);
// The last argument picks the upper-case needle. It may be true only with a case-insensitive
// option, or the find misses and the run is reported as failed.
BENCHMARK_CAPTURE(Find, CaseInsensitive, kCFCompareCaseInsensitive, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationFind, CaseInsensitive, kCaseInsensitive | kLiteral, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, Nonliteral, kCFCompareNonliteral, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationFind, Nonliteral, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, Literal, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationCompare, Literal, kLiteral, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, CaseInsensitive, kCFCompareCaseInsensitive, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FoundationCompare, CaseInsensitive, kCaseInsensitive | kLiteral, false)
    ->Unit(benchmark::kMillisecond);
// Here nearly every word with ASCII letters differs in case, so folding is really needed, unlike
// in the pair above, whose texts are the same up to the last letter.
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
