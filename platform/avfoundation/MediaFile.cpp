#include "platform/avfoundation/MediaFile.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <memory>

namespace avfoundation {

namespace {

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

Input open(const std::string& path) {
    // The "file:" prefix keeps a colon in the path from naming a protocol.
    const std::string url = "file:" + path;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* context = nullptr;
    int opened = avformat_open_input(&context, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return nullptr;
    Input input(context);
    if (avformat_find_stream_info(context, nullptr) < 0) return nullptr;
    return input;
}

// The tags but the one named: a stream's language is the track's own, not an item.
std::vector<MediaTag> tagsOf(const AVDictionary* dictionary, const char* except = "") {
    std::vector<MediaTag> tags;
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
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
    const AVDictionaryEntry* language = av_dict_get(stream->metadata, "language", nullptr, 0);
    if (!language || std::string(language->value) == "und") return "";
    return language->value;
}

bool encrypted(const AVStream* stream) {
    return av_stream_get_side_data(stream, AV_PKT_DATA_ENCRYPTION_INIT_INFO, nullptr) != nullptr;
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
    // What the library cannot read is answered as an empty asset, not written to the program's output.
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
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
