#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/coremedia/CMTime.h"

namespace avfoundation {

// What one reading of a media file gives: the container's and each stream's tags in the library's
// names, and the bytes of its attached pictures. Nothing here refers back to the library's objects.
struct MediaTag {
    std::string name;
    std::string value;
};

enum class StreamKind { Sound, Video, Subtitle, Other };

struct MediaStream {
    StreamKind kind = StreamKind::Other;
    std::string language;  // ISO 639-2, empty for none or undetermined
    std::vector<MediaTag> tags;
};

struct MediaFile {
    std::string format;  // the demuxer's names, as "mov,mp4,m4a,3gp,3g2,mj2"
    std::vector<MediaTag> tags;
    std::vector<MediaStream> streams;          // in container order, attached pictures excepted
    std::vector<std::vector<uint8_t>> pictures;  // attached pictures, in container order
    CMTime duration{};                         // flags 0 when unknown
    bool encrypted = false;
};

// Reads the local file at the path once and closes it. Only the file protocol is allowed, so that a
// playlist in the file cannot reach other protocols. A file the library cannot read gives an empty
// description with an invalid duration.
MediaFile ReadMediaFile(const std::string& path);

}  // namespace avfoundation
