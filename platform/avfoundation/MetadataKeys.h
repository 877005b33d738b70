#pragma once
#include <string>

namespace avfoundation {

// How a container family names its metadata: the format identifier, its key space, and the native
// key and common key of each of the library's tag names.
class MetadataKeys {
public:
    // The family of the demuxer names ("mov,mp4,…" the iTunes atoms, "mp3" ID3 frames, any other the
    // library's own tag names).
    static MetadataKeys ForContainer(const std::string& demuxerNames);

    const std::string& Format() const { return format_; }
    const std::string& KeySpace() const { return keySpace_; }
    // The family's key for the tag name; empty when the family has none for it.
    std::string Key(const std::string& tagName) const;
    std::string ArtworkKey() const;
    // Whether the family stores the tag as a number.
    bool Numeric(const std::string& tagName) const;

    // The common key of a tag name ("title", "artist", "albumName" …); empty when it has none.
    static std::string CommonKey(const std::string& tagName);
    // The tag name as the tables know it: lower case, without the language that ID3 lyrics and comments
    // carry after a dash ("lyrics-eng"). Matroska writes its names in capitals.
    static std::string BaseName(const std::string& tagName);

private:
    enum class Family { ITunes, ID3, Other };
    MetadataKeys(Family family, std::string format, std::string keySpace);

    Family family_;
    std::string format_;
    std::string keySpace_;
};

}  // namespace avfoundation
