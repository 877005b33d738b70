/*
 * Sequential reads share one position that stays within the length; the number reads take absolute
 * offsets and leave it alone.
 */
#include "platform/images/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace gnustep {

std::size_t ByteSource::Read(void* into, std::size_t count) {
    count = std::min(count, Remaining());
    // Skipped at zero, since memcpy requires valid pointers even for no bytes.
    if (count) std::memcpy(into, bytes_ + position_, count);
    position_ += count;
    return count;
}

bool ByteSource::Seek(uint64_t offset) {
    if (offset > length_) return false;
    position_ = static_cast<std::size_t>(offset);
    return true;
}

std::optional<uint16_t> ByteSource::U16(uint64_t offset) const {
    if (!Holds(offset, 2)) return std::nullopt;
    return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
}

std::optional<uint32_t> ByteSource::U32(uint64_t offset) const {
    if (!Holds(offset, 4)) return std::nullopt;
    const uint8_t* p = bytes_ + offset;
    // Widened before shifting: as an int, 0x80 << 24 would not fit.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace gnustep
