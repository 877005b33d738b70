#include "platform/avfoundation/MediaFile.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/version.h>
}

#include <memory>
#include <string>

#include "platform/framework/LibraryOnDemand.h"

namespace avfoundation {

namespace {

// The functions of libavformat and libavutil this file calls. The libraries are opened at the first
// reading, not with the program: with the codecs they need they are some seventy libraries.
struct Library {
    decltype(&avformat_open_input) openInput = nullptr;
    decltype(&avformat_find_stream_info) findStreamInfo = nullptr;
    decltype(&avformat_close_input) closeInput = nullptr;
    decltype(&av_stream_get_side_data) streamSideData = nullptr;
    decltype(&av_dict_set) dictSet = nullptr;
    decltype(&av_dict_get) dictGet = nullptr;
    decltype(&av_dict_free) dictFree = nullptr;
};

// nullptr when a library or a function is missing: every file then reads as one it cannot read.
const Library* library() {
    static const Library* bound = []() -> const Library* {
        static framework::LibraryOnDemand format("libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)),
            util("libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR));
        static Library functions;
        decltype(&av_log_set_level) setLogLevel = nullptr;
        bool complete = format.Bind(functions.openInput, "avformat_open_input") &&
                        format.Bind(functions.findStreamInfo, "avformat_find_stream_info") &&
                        format.Bind(functions.closeInput, "avformat_close_input") &&
                        format.Bind(functions.streamSideData, "av_stream_get_side_data") &&
                        util.Bind(functions.dictSet, "av_dict_set") && util.Bind(functions.dictGet, "av_dict_get") &&
                        util.Bind(functions.dictFree, "av_dict_free") && util.Bind(setLogLevel, "av_log_set_level");
        if (!complete) return nullptr;
        // What the library cannot read is answered as an empty asset, not written to the program's output.
        setLogLevel(AV_LOG_QUIET);
        return &functions;
    }();
    return bound;
}

struct InputCloser {
    void operator()(AVFormatContext* context) const { library()->closeInput(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

Input open(const std::string& path) {
    const Library* av = library();
    if (!av) return nullptr;
    // The "file:" prefix keeps a colon in the path from naming a protocol.
    const std::string url = "file:" + path;
    AVDictionary* options = nullptr;
    av->dictSet(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* context = nullptr;
    int opened = av->openInput(&context, url.c_str(), nullptr, &options);
    av->dictFree(&options);
    if (opened < 0) return nullptr;
    Input input(context);
    if (av->findStreamInfo(context, nullptr) < 0) return nullptr;
    return input;
}

// The tags but the one named: a stream's language is the track's own, not an item.
std::vector<MediaTag> tagsOf(const AVDictionary* dictionary, const char* except = "") {
    std::vector<MediaTag> tags;
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = library()->dictGet(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
        if (std::string(entry->key) != except) tags.push_back({entry->key, entry->value});
    return tags;
}

StreamKind kindOf(AVMediaType type) {
    switch (type) {
        case AVMEDIA_TYPE_AUDIO: return StreamKind::Sound;
        case AVMEDIA_TYPE_VIDEO: return StreamKind::Video;
        case AVMEDIA_TYPE_SUBTITLE: return StreamKind::Subtitle;
        default: return StreamKind::Other;
    }
}

std::string languageOf(const AVStream* stream) {
    const AVDictionaryEntry* language = library()->dictGet(stream->metadata, "language", nullptr, 0);
    if (!language || std::string(language->value) == "und") return "";
    return language->value;
}

bool encrypted(const AVStream* stream) {
    return library()->streamSideData(stream, AV_PKT_DATA_ENCRYPTION_INIT_INFO, nullptr) != nullptr;
}

// The longest stream's duration in its own time base, so that the ticks stay exact; the container's
// microseconds when no stream knows its length.
CMTime durationOf(const AVFormatContext* context) {
    CMTime longest{};
    double seconds = -1;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (stream->duration == AV_NOPTS_VALUE || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) continue;
        double length = stream->duration * av_q2d(stream->time_base);
        if (length <= seconds) continue;
        seconds = length;
        longest = {stream->duration * stream->time_base.num, stream->time_base.den, kCMTimeFlags_Valid, 0};
    }
    if (seconds < 0 && context->duration != AV_NOPTS_VALUE)
        longest = {context->duration, AV_TIME_BASE, kCMTimeFlags_Valid, 0};
    return longest;
}

}  // namespace

MediaFile ReadMediaFile(const std::string& path) {
    MediaFile file;
    Input input = open(path);
    if (!input) return file;
    file.format = input->iformat->name;
    file.tags = tagsOf(input->metadata);
    file.duration = durationOf(input.get());
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        file.encrypted = file.encrypted || encrypted(stream);
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
            const AVPacket& picture = stream->attached_pic;
            file.pictures.emplace_back(picture.data, picture.data + picture.size);
            continue;
        }
        file.streams.push_back({kindOf(stream->codecpar->codec_type), languageOf(stream), tagsOf(stream->metadata, "language")});
    }
    return file;
}

}  // namespace avfoundation
