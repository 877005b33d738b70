/*
 * Translates a demuxer's tag names into the keys of a container's metadata family. ForContainer
 * picks the family from the demuxer's names; Key, ArtworkKey and Numeric then answer by it, while
 * CommonKey and BaseName need no instance. Table lookups go through lookUp, which first puts the
 * name in BaseName's form, so a table's left-hand names must be lower case to be found.
 */
#include "platform/avfoundation/MetadataKeys.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/framework/AsciiCase.h"

namespace avfoundation {

namespace {

// The library's tag names for the atoms of the iTunes list and the frames of ID3.
const std::map<std::string, std::string>& iTunesAtoms() {
    // Allocated once and never deleted, so a lookup made while the program's statics are being
    // destroyed still finds the table.
    static const auto& atoms = *new std::map<std::string, std::string>{
        {"title", "\u00a9nam"}, {"artist", "\u00a9ART"}, {"album", "\u00a9alb"}, {"album_artist", "aART"},
        {"genre", "\u00a9gen"}, {"comment", "\u00a9cmt"}, {"composer", "\u00a9wrt"}, {"date", "\u00a9day"},
        {"encoder", "\u00a9too"}, {"copyright", "cprt"}, {"lyrics", "\u00a9lyr"}, {"description", "desc"},
        {"synopsis", "ldes"}, {"grouping", "\u00a9grp"}, {"track", "trkn"}, {"disc", "disk"},
        {"compilation", "cpil"}, {"gapless_playback", "pgap"}, {"media_type", "stik"}, {"rating", "rtng"},
        {"hd_video", "hdvd"}, {"podcast", "pcst"}, {"show", "tvsh"}, {"episode_id", "tven"}, {"network", "tvnn"},
        {"sort_name", "sonm"}, {"sort_artist", "soar"}, {"sort_album", "soal"}, {"sort_album_artist", "soaa"},
        {"sort_composer", "soco"}, {"keywords", "keyw"}, {"category", "catg"}, {"purchase_date", "purd"}};
    return atoms;
}

// The names with a dash, such as "title-sort", can stand here because BaseName leaves them whole.
const std::map<std::string, std::string>& id3Frames() {
    static const auto& frames = *new std::map<std::string, std::string>{
        {"title", "TIT2"}, {"artist", "TPE1"}, {"album", "TALB"}, {"album_artist", "TPE2"}, {"genre", "TCON"},
        {"date", "TDRC"}, {"track", "TRCK"}, {"disc", "TPOS"}, {"composer", "TCOM"}, {"copyright", "TCOP"},
        {"encoded_by", "TENC"}, {"encoder", "TSSE"}, {"publisher", "TPUB"}, {"language", "TLAN"},
        {"performer", "TPE3"}, {"comment", "COMM"}, {"lyrics", "USLT"}, {"title-sort", "TSOT"},
        {"artist-sort", "TSOP"}, {"album-sort", "TSOA"}, {"compilation", "TCMP"}};
    return frames;
}

// One table for every family: "album" gives "albumName" whether it came from an atom or a frame.
const std::map<std::string, std::string>& commonKeys() {
    static const auto& keys = *new std::map<std::string, std::string>{
        {"title", "title"},         {"artist", "artist"},       {"album", "albumName"},
        {"date", "creationDate"},   {"copyright", "copyrights"}, {"description", "description"},
        {"publisher", "publisher"}, {"encoder", "software"},     {"language", "language"}};
    return keys;
}

// A frame the library does not rename keeps its four-character ID.
bool frameID(const std::string& tagName) {
    // Tests the form only, on the name as spelled: "TBPM" passes, "tbpm" and "BPM" do not.
    return tagName.size() == 4 &&
           std::all_of(tagName.begin(), tagName.end(), [](char c) { return framework::IsAsciiUpper(c) || std::isdigit(c); });
}

std::string lookUp(const std::map<std::string, std::string>& table, const std::string& tagName) {
    // "ARTIST" is found as "artist", and "lyrics-eng" as "lyrics".
    auto at = table.find(MetadataKeys::BaseName(tagName));
    return at == table.end() ? "" : at->second;
}

}  // namespace

MetadataKeys::MetadataKeys(Family family, std::string format, std::string keySpace)
    : family_(family), format_(std::move(format)), keySpace_(std::move(keySpace)) {}

MetadataKeys MetadataKeys::ForContainer(const std::string& demuxerNames) {
    // A search within the string, since the demuxer gives a list such as "mov,mp4,m4a".
    if (demuxerNames.find("mp4") != std::string::npos || demuxerNames.find("mov") != std::string::npos)
        return {Family::ITunes, "com.apple.itunes", "itsk"};
    if (demuxerNames == "mp3") return {Family::ID3, "org.id3", "org.id3"};
    // Only the first name of a list is kept: "matroska,webm" gives "org.libavformat.matroska".
    // Without a comma, find gives npos and substr takes the whole name.
    return {Family::Other, "org.libavformat." + demuxerNames.substr(0, demuxerNames.find(',')), "lavf"};
}

std::string MetadataKeys::Key(const std::string& tagName) const {
    switch (family_) {
        case Family::ITunes: return lookUp(iTunesAtoms(), tagName);
        case Family::ID3: {
            std::string frame = lookUp(id3Frames(), tagName);
            // The table goes first; a name it lacks passes through only if it looks like a frame
            // ID. "TBPM" stays "TBPM", "mood" gives an empty key.
            return frame.empty() && frameID(tagName) ? tagName : frame;
        }
        default: return tagName;
    }
}

std::string MetadataKeys::ArtworkKey() const {
    switch (family_) {
        case Family::ITunes: return "covr";
        case Family::ID3: return "APIC";
        default: return "artwork";
    }
}

bool MetadataKeys::Numeric(const std::string& tagName) const {
    static const char* const numbers[] = {"compilation", "gapless_playback", "media_type", "rating", "hd_video",
                                          "podcast"};
    // The lambda compares a std::string with each entry, so by content and not by address.
    // "compilation" is numeric for iTunes but not for ID3; "track" and "disc" have atoms yet are
    // not in the list.
    return family_ == Family::ITunes && std::find_if(std::begin(numbers), std::end(numbers), [&](const char* name) {
                                            return tagName == name;
                                        }) != std::end(numbers);
}

std::string MetadataKeys::CommonKey(const std::string& tagName) { return lookUp(commonKeys(), tagName); }

std::string MetadataKeys::BaseName(const std::string& tagName) {
    std::string name = framework::AsciiLowercase(tagName);
    auto dash = name.find('-');
    if (dash == std::string::npos) return name;
    std::string base = name.substr(0, dash);
    // Only these two lose their suffix. Cutting "title-sort" to "title" would turn the sort name's
    // TSOT into the title's TIT2.
    return base == "lyrics" || base == "comment" ? base : name;
}

}  // namespace avfoundation
