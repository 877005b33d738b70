/*
 * Builds one RTF text in memory, wraps it in a data object kept for the whole process, and times
 * two readers on it. Both benchmarks fetch that object before their loops, so neither building the
 * text nor starting the application is timed. Each iteration makes and releases a whole attributed
 * string, and the character counts reported let the two results be compared.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "platform/text/RTFText.h"

// A 1 MB styled RTF document read through NSAttributedString by our reader, against GNUstep's own
// converter on the same bytes; each counts the characters it read.

namespace {

using objc::Id;

// Paragraphs of runs in three fonts, two colours, bold, italic, underline and sizes, with escaped and
// Unicode characters, until the document passes 1 MB.
std::string styledDocument() {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}{\\f1\\froman DejaVu Serif;}"
                      "{\\f2\\fmodern DejaVu Sans Mono;}}{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}\n";
    // The size is tested only between paragraphs, so the last one is always complete and the text
    // ends slightly above 1 MB.
    for (int paragraph = 0; rtf.size() < 1024 * 1024; ++paragraph) {
        rtf += paragraph % 3 ? "\\pard\\li360\\fi-180 " : "\\pard\\qc ";
        for (int run = 0; run < 12; ++run) {
            // Sizes are in half-points: run 5 gets font 2 at \fs22, which is 11 points, and is
            // bold because it is odd.
            rtf += "\\f" + std::to_string(run % 3) + "\\fs" + std::to_string(20 + 2 * (run % 4));
            rtf += run % 2 ? "\\b " : "\\b0 ";
            // The braces confine italic and colour to these words; the plain text after them
            // returns to the run's own style.
            rtf += run % 5 == 0 ? "{\\i\\cf1 italic words caf\\'e9 in red} " : "";
            rtf += run % 7 == 0 ? "{\\ul\\cf2 underlined blue \\u8212\\'97 text} " : "";
            rtf += "plain text of the run number " + std::to_string(run) + " in paragraph " + std::to_string(paragraph) + ". ";
        }
        rtf += "\\par\n";
    }
    return rtf + "}";
}

Id documentData() {
    static Id data = [] {
        // Fonts need the application's display back-end.
        objc::send<Id>(objc::lookUpClass("NSApplication"), "sharedApplication");
        std::string rtf = styledDocument();
        return objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSData"), "alloc"), "initWithBytes:length:", rtf.data(),
                              static_cast<objc::NSUInteger>(rtf.size()));
    }();
    return data;
}

void BM_ReadRTFOurReader(benchmark::State& state) {
    Id data = documentData();
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        Id allocated = objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc");
        // The initialiser takes over the allocated reference and may return another object, so
        // only its result is owned. Declared after the pool, the text is released before the pool
        // drains, and both fall within the timed iteration.
        objc::Owned text(objc::send<Id>(allocated, "initWithRTF:documentAttributes:", data, static_cast<Id*>(nullptr)));
        if (!text.get()) state.SkipWithError("the document did not read");
        state.counters["characters"] = static_cast<double>(objc::send<objc::NSUInteger>(text.get(), "length"));
    }
    // Throughput is measured in bytes of RTF source, not in characters read.
    state.SetBytesProcessed(state.iterations() * objc::send<objc::NSUInteger>(data, "length"));
}
BENCHMARK(BM_ReadRTFOurReader)->Unit(benchmark::kMillisecond);

void BM_ReadRTFGNUstepConverter(benchmark::State& state) {
    Id data = documentData();
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        objc::Owned text(gnustep::ReadRTFWithGNUstepConverter(data, nullptr));
        if (!text.get()) state.SkipWithError("the document did not read");
        state.counters["characters"] = static_cast<double>(objc::send<objc::NSUInteger>(text.get(), "length"));
    }
    state.SetBytesProcessed(state.iterations() * objc::send<objc::NSUInteger>(data, "length"));
}
BENCHMARK(BM_ReadRTFGNUstepConverter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
