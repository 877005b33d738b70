#include <benchmark/benchmark.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "platform/objc/AutoreleasePool.h"
#include "wrappers/cocoa/graphics/AVAsset.h"
#include "wrappers/cocoa/graphics/AVAssetTrack.h"
#include "wrappers/cocoa/graphics/AVMetadataItem.h"
#include "wrappers/cocoa/system/NSURL.h"

namespace {

const char* const kProbe = CORVANE_MEDIA_FIXTURE;

// Opening the probe, its tracks and common metadata, through the wrappers and the media layer.
void BM_AssetThroughTheWrappers(benchmark::State& state) {
    objc::AutoreleasePool setup;
    auto url = framework::New<Cocoa::NSURL>(framework::New<framework::FolderItem>(framework::String(kProbe)));
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        auto asset = Cocoa::AVAsset::AssetWithURL(url);
        benchmark::DoNotOptimize(asset->Tracks());
        benchmark::DoNotOptimize(asset->CommonMetadata());
    }
}
BENCHMARK(BM_AssetThroughTheWrappers)->Repetitions(9)->ReportAggregatesOnly();

// The same reading straight through libavformat: open, stream information and a walk over every tag.
void BM_LibraryDirectly(benchmark::State& state) {
    av_log_set_level(AV_LOG_QUIET);
    const std::string url = std::string("file:") + kProbe;
    for (auto _ : state) {
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        AVFormatContext* context = nullptr;
        avformat_open_input(&context, url.c_str(), nullptr, &options);
        av_dict_free(&options);
        avformat_find_stream_info(context, nullptr);
        std::size_t tags = 0;
        const AVDictionaryEntry* entry = nullptr;
        while ((entry = av_dict_get(context->metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) ++tags;
        for (unsigned i = 0; i < context->nb_streams; ++i)
            while ((entry = av_dict_get(context->streams[i]->metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) ++tags;
        benchmark::DoNotOptimize(tags);
        avformat_close_input(&context);
    }
}
BENCHMARK(BM_LibraryDirectly)->Repetitions(9)->ReportAggregatesOnly();

// Keeps each benchmark's time per iteration beside the console's report: the median of the repetitions,
// as the machine is shared and single runs wander.
class TimesKept : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median") seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// The wrappers may cost at most a fifth more than the library's own reading.
int main(int argc, char** argv) {
    // The repetitions of the two alternate, so that the machine's other work weighs on both alike.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    TimesKept reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    double ratio = reporter.seconds["BM_AssetThroughTheWrappers"] / reporter.seconds["BM_LibraryDirectly"];
    std::printf("wrappers / library: %.3f (at most 1.2)\n", ratio);
    return ratio <= 1.2 ? 0 : 1;
}
