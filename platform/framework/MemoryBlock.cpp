/*
 * Reads and writes numbers, pointers and text at byte offsets, in memory the block owns or in a
 * view over another's. Each access passes check first and then copies bytes, so an offset needs no
 * alignment. Numbers follow the block's LittleEndian setting, pointers the machine's order.
 */
#include "platform/framework/MemoryBlock.h"

#include <bit>
#include <cstring>

#include "platform/framework/FrameworkExceptions.h"

namespace framework {

namespace {
// Handles sizes 1, 4 and 8 only; a type of another size needs its own branch.
template <typename T>
T swapped(T value) {
    if constexpr (sizeof(T) == 1) return value;
    else if constexpr (sizeof(T) == 4) return __builtin_bswap32(value);
    else return __builtin_bswap64(value);
}
}  // namespace

// Nothing is copied, so the memory must outlive the block's use of it. A null address gives an
// empty block.
Ref<MemoryBlock> MemoryBlock::Over(void* address, std::size_t size) {
    auto block = New<MemoryBlock>();
    block->view_ = static_cast<uint8_t*>(address);
    block->viewSize_ = address ? size : 0;
    return block;
}

void MemoryBlock::SetSize(std::size_t size) {
    if (view_) throw InvalidArgumentException("A block over another's memory keeps its size");
    bytes_.resize(size);
}

void MemoryBlock::check(std::size_t offset, std::size_t length) const {
    // Subtracting avoids the overflow that offset + length could have. With 8 bytes, offset 6 and
    // length 4 fail, as 4 > 2; offset 8 with length 0 passes.
    if (offset > Size() || length > Size() - offset)
        throw OutOfBoundsException("The offset lies outside the memory block");
}

template <typename T>
T MemoryBlock::read(std::size_t offset) const {
    check(offset, sizeof(T));
    T value;
    std::memcpy(&value, Data() + offset, sizeof(T));
    if (LittleEndian != (std::endian::native == std::endian::little)) value = swapped(value);
    return value;
}

template <typename T>
void MemoryBlock::write(std::size_t offset, T value) {
    check(offset, sizeof(T));
    // With LittleEndian off, 0x01020304 is stored as 01 02 03 04 on any machine.
    if (LittleEndian != (std::endian::native == std::endian::little)) value = swapped(value);
    std::memcpy(Data() + offset, &value, sizeof(T));
}

// The templates are defined in this source file, so other files can link only against the types
// instantiated here.
template uint8_t MemoryBlock::read<uint8_t>(std::size_t) const;
template uint32_t MemoryBlock::read<uint32_t>(std::size_t) const;
template uint64_t MemoryBlock::read<uint64_t>(std::size_t) const;
template void MemoryBlock::write<uint8_t>(std::size_t, uint8_t);
template void MemoryBlock::write<uint32_t>(std::size_t, uint32_t);
template void MemoryBlock::write<uint64_t>(std::size_t, uint64_t);

void* MemoryBlock::PtrValue(std::size_t offset) const {
    // Pointers are kept in the machine's own order: they are read back by native code.
    check(offset, sizeof(void*));
    void* value;
    std::memcpy(&value, Data() + offset, sizeof value);
    return value;
}

void MemoryBlock::SetPtrValue(std::size_t offset, void* value) {
    check(offset, sizeof(void*));
    std::memcpy(Data() + offset, &value, sizeof value);
}

String MemoryBlock::StringValue(std::size_t offset, std::size_t length) const {
    check(offset, length);
    return String::FromBytes(std::string(reinterpret_cast<const char*>(Data()) + offset, length), nullptr);
}

}  // namespace framework
