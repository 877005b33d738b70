/*
 * Writes 16-bit samples in big-endian order behind a fixed-size header. The constructor writes
 * that header with zero frames to reserve its place, Append adds samples at the end and counts
 * them, and Close seeks back and writes the header again with the final sizes. A failed write is
 * remembered in failed_ and shows in Close's result.
 */
#include "platform/speech/AiffFile.h"

#include <cmath>
#include <vector>

namespace speech {

namespace {

void putBigEndian(std::vector<unsigned char>& out, uint64_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// The sample rate as the 80-bit extended real that the format's common chunk holds.
void putExtended(std::vector<unsigned char>& out, double value) {
    int exponent = 0;
    double mantissa = std::frexp(value, &exponent);  // value = mantissa * 2^exponent, 0.5 <= mantissa < 1
    // frexp's mantissa is below 1 while the format keeps its leading 1 bit before the point, hence
    // the exponent less 1: 22050 is about 0.6729 * 2^15, stored as 14 + 16383 = 16397. The value
    // must be above zero.
    putBigEndian(out, static_cast<uint64_t>(exponent - 1 + 16383), 2);
    putBigEndian(out, static_cast<uint64_t>(std::ldexp(mantissa, 64)), 8);
}

// 12 bytes of form header, 26 of common chunk and 16 of sound chunk before the samples;
// writeHeader() must produce exactly this many.
constexpr long kHeaderSize = 54;

}  // namespace

AiffFile::AiffFile(const std::string& path, int sampleRate) : sampleRate_(sampleRate) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ && !writeHeader()) failed_ = true;
}

AiffFile::~AiffFile() { Close(); }

bool AiffFile::writeHeader() {
    uint32_t soundBytes = frames_ * 2;
    std::vector<unsigned char> header;
    header.insert(header.end(), {'F', 'O', 'R', 'M'});
    putBigEndian(header, kHeaderSize - 8 + soundBytes, 4);
    header.insert(header.end(), {'A', 'I', 'F', 'F', 'C', 'O', 'M', 'M'});
    putBigEndian(header, 18, 4);
    putBigEndian(header, 1, 2);  // channels
    putBigEndian(header, frames_, 4);
    putBigEndian(header, 16, 2);  // bits per sample
    putExtended(header, sampleRate_);
    header.insert(header.end(), {'S', 'S', 'N', 'D'});
    putBigEndian(header, 8 + soundBytes, 4);
    putBigEndian(header, 0, 4);  // offset
    putBigEndian(header, 0, 4);  // block size
    return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header.data(), 1, header.size(), file_) == header.size();
}

bool AiffFile::Append(const int16_t* samples, int count) {
    if (!file_ || count <= 0) return file_ != nullptr;
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i) putBigEndian(bytes, static_cast<uint16_t>(samples[i]), 2);
    if (std::fseek(file_, 0, SEEK_END) != 0 || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
        return false;
    }
    // Counted only once the whole block is written, so the header never claims samples from a
    // failed write.
    frames_ += static_cast<uint32_t>(count);
    return true;
}

bool AiffFile::Close() {
    if (!file_) return !failed_;
    if (!writeHeader()) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace speech
