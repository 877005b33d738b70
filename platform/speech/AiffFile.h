#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace speech {

// A mono 16-bit AIFF sound file being written: samples are appended as they are made, and the sizes in
// the header are put right when the file is closed.
class AiffFile {
public:
    // Creates (or empties) the file; IsOpen() is false when it cannot be written.
    AiffFile(const std::string& path, int sampleRate);
    ~AiffFile();
    AiffFile(const AiffFile&) = delete;
    AiffFile& operator=(const AiffFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    bool Append(const int16_t* samples, int count);
    // Writes the final header; false when a write failed on the way.
    bool Close();

private:
    bool writeHeader();

    std::FILE* file_ = nullptr;
    int sampleRate_;
    uint32_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace speech
