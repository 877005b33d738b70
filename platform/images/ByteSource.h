#pragma once
// A user's bytes read from memory with every offset checked: the libraries' stream callbacks and the BMP
// reader take their bytes through it, and a read past the end answers short or nothing instead.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace gnustep {

class ByteSource {
public:
    ByteSource(const uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

    std::size_t Length() const { return length_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return length_ - position_; }
    // The bytes from an offset on, for a range Holds has answered for.
    const uint8_t* At(std::size_t offset) const { return bytes_ + offset; }
    // True where [offset, offset + count) lies within the bytes.
    bool Holds(uint64_t offset, uint64_t count) const { return offset <= length_ && count <= length_ - offset; }

    // Copies up to count bytes from the position on and moves past them; answers how many were copied.
    std::size_t Read(void* into, std::size_t count);
    // Moves to an offset within the bytes or just past them; false (and no move) beyond.
    bool Seek(uint64_t offset);

    // Little-endian numbers at an offset; nothing where they do not lie within the bytes.
    std::optional<uint16_t> U16(uint64_t offset) const;
    std::optional<uint32_t> U32(uint64_t offset) const;

private:
    const uint8_t* bytes_;
    std::size_t length_;
    std::size_t position_ = 0;
};

}  // namespace gnustep
