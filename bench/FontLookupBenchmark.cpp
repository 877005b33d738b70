// Finding a font through ATS by its PostScript name and reading its name, against asking fontconfig
// directly for the fonts of that name: the index answers from memory, so it should never be slower.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include "wrappers/cocoa/text/ATSFont.h"

namespace {

constexpr const char* kPostScriptName = "DejaVuSans-Bold";

void ATSFindFromPostScriptNameAndName(benchmark::State& state) {
    for (auto _ : state) {
        auto font = ATSForFonts::ATSFont::FindFromPostScriptName(kPostScriptName);
        benchmark::DoNotOptimize(font->Name());
    }
}
BENCHMARK(ATSFindFromPostScriptNameAndName);

void FontconfigListByPostScriptName(benchmark::State& state) {
    FcInit();
    for (auto _ : state) {
        FcPattern* pattern = FcPatternBuild(nullptr, FC_POSTSCRIPT_NAME, FcTypeString, kPostScriptName, nullptr);
        FcObjectSet* objects = FcObjectSetBuild(FC_FULLNAME, nullptr);
        FcFontSet* set = FcFontList(nullptr, pattern, objects);
        FcChar8* name = nullptr;
        if (set && set->nfont > 0) FcPatternGetString(set->fonts[0], FC_FULLNAME, 0, &name);
        benchmark::DoNotOptimize(name);
        FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
}
BENCHMARK(FontconfigListByPostScriptName);

}  // namespace

BENCHMARK_MAIN();
