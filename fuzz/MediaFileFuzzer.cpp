// Feeds bytes to the media file reader as a caller's file would reach it: the first byte picks the file's
// extension (the format is guessed from it as well as from the bytes), the rest is the file, read once.
// The reading answers a description or an empty one, lets nothing escape and keeps nothing.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/avfoundation/MediaFile.h"

namespace {

constexpr const char* kExtensions[] = {".wav", ".aiff", ".mp4", ".m4a", ".mkv", ".mp3", ".ogg", ".flac", ".txt"};

void run(const uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::string path = fuzz::ScratchFolder() + "/input" + kExtensions[data[0] % std::size(kExtensions)];
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1),
                                                                   static_cast<std::streamsize>(size - 1));
    const avfoundation::MediaFile file = avfoundation::ReadMediaFile(path);
    fuzz::Require(file.streams.empty() || !file.format.empty());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A WAV file of no samples: its header alone, after the extension's index.
    static constexpr char kEmptyWave[] = "\x00" "RIFF" "\x24\x00\x00\x00" "WAVE" "fmt " "\x10\x00\x00\x00" "\x01\x00\x01\x00"
                                         "\x40\x1f\x00\x00" "\x80\x3e\x00\x00" "\x02\x00\x10\x00" "data" "\x00\x00\x00\x00";
    return fuzz::Prepare({}, run, std::string_view(kEmptyWave, sizeof kEmptyWave - 1));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
