#include "platform/avfoundation/MediaFile.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/version.h>
}

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/framework/LibraryOnDemand.h"
#include "platform/framework/RegularFile.h"

namespace avfoundation {

namespace {

// The functions of libavformat and libavutil this file calls. The libraries are opened at the first
// reading, not with the program: with the codecs they need they are some seventy libraries.
struct Library {
    decltype(&avformat_alloc_context) allocContext = nullptr;
    decltype(&avformat_open_input) openInput = nullptr;
    decltype(&avformat_find_stream_info) findStreamInfo = nullptr;
    decltype(&avformat_close_input) closeInput = nullptr;
    decltype(&av_stream_get_side_data) streamSideData = nullptr;
    decltype(&avio_alloc_context) allocIO = nullptr;
    decltype(&avio_context_free) freeIO = nullptr;
    decltype(&av_malloc) allocate = nullptr;
    decltype(&av_free) free = nullptr;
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
        bool complete = format.Bind(functions.allocContext, "avformat_alloc_context") &&
                        format.Bind(functions.openInput, "avformat_open_input") &&
                        format.Bind(functions.findStreamInfo, "avformat_find_stream_info") &&
                        format.Bind(functions.closeInput, "avformat_close_input") &&
                        format.Bind(functions.streamSideData, "av_stream_get_side_data") &&
                        format.Bind(functions.allocIO, "avio_alloc_context") &&
                        format.Bind(functions.freeIO, "avio_context_free") &&
                        util.Bind(functions.allocate, "av_malloc") && util.Bind(functions.free, "av_free") &&
                        util.Bind(functions.dictSet, "av_dict_set") && util.Bind(functions.dictGet, "av_dict_get") &&
                        util.Bind(functions.dictFree, "av_dict_free") && util.Bind(setLogLevel, "av_log_set_level");
        if (!complete) return nullptr;
        // What the library cannot read is answered as an empty asset, not written to the program's output.
        setLogLevel(AV_LOG_QUIET);
        return &functions;
    }();
    return bound;
}

// The library reads the file through the descriptor opened and checked here, never by its path: a path it
// opened itself could name a FIFO, which blocks the open, or a device, which never ends.
int readFile(void* opaque, uint8_t* buffer, int size) {
    for (;;) {
        const ssize_t got = read(static_cast<framework::RegularFile*>(opaque)->Descriptor(), buffer, std::size_t(size));
        if (got > 0) return int(got);
        if (got == 0) return AVERROR_EOF;
        if (errno != EINTR) return AVERROR(errno);
    }
}

int64_t seekFile(void* opaque, int64_t offset, int whence) {
    auto* file = static_cast<framework::RegularFile*>(opaque);
    if (whence & AVSEEK_SIZE) return int64_t(file->Size());
    const off_t at = lseek(file->Descriptor(), off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
}

// The open file, the library's reader over it and the demuxer's context, given back in that order's reverse.
class Input {
public:
    // The path names the file for the format's guess by extension; "file:" keeps a colon in it from naming a
    // protocol.
    Input(const Library& av, const std::string& path) : av_(av), file_(path), url_("file:" + path) {}
    ~Input() {
        if (context_) av_.closeInput(&context_);
        if (io_) {
            av_.free(io_->buffer);
            av_.freeIO(&io_);
        }
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // False when the path is no regular file or the library cannot read it.
    bool Open();
    AVFormatContext* operator->() const { return context_; }
    AVFormatContext* get() const { return context_; }

private:
    const Library& av_;
    framework::RegularFile file_;
    std::string url_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* context_ = nullptr;
};

constexpr int kReadBufferSize = 1 << 16;

bool Input::Open() {
    if (!file_.IsOpen()) return false;
    auto* buffer = static_cast<unsigned char*>(av_.allocate(kReadBufferSize));
    if (!buffer) return false;
    io_ = av_.allocIO(buffer, kReadBufferSize, 0, &file_, &readFile, nullptr, &seekFile);
    if (!io_) {
        av_.free(buffer);
        return false;
    }
    AVFormatContext* context = av_.allocContext();
    if (!context) return false;
    context->pb = io_;
    // Only local files may be reached from inside the file (a playlist's entries).
    AVDictionary* options = nullptr;
    av_.dictSet(&options, "protocol_whitelist", "file", 0);
    const int opened = av_.openInput(&context, url_.c_str(), nullptr, &options);
    av_.dictFree(&options);
    if (opened < 0) return false;  // the library has freed the context
    context_ = context;
    return av_.findStreamInfo(context_, nullptr) >= 0;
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
    const Library* av = library();
    if (!av) return file;
    Input input(*av, path);
    if (!input.Open()) return file;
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
