#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace framework {

// A block of bytes with typed reads and writes at byte offsets, in the block's byte order.
class MemoryBlock : public Object {
public:
    explicit MemoryBlock(std::size_t size = 0) : bytes_(size) {}
    // A block holding a copy of the string's bytes.
    explicit MemoryBlock(const String& bytes) : bytes_(bytes.Bytes().begin(), bytes.Bytes().end()) {}
    // A block over memory that stays another's: nothing is copied or freed, reads and writes go straight to
    // it, and it holds only while that memory lives. Its size cannot change.
    static Ref<MemoryBlock> Over(void* address, std::size_t size);

    std::size_t Size() const { return view_ ? viewSize_ : bytes_.size(); }
    void SetSize(std::size_t size);
    uint8_t* Data() { return view_ ? view_ : bytes_.data(); }
    const uint8_t* Data() const { return view_ ? view_ : bytes_.data(); }
    bool LittleEndian = true;

    uint8_t UInt8Value(std::size_t offset) const { return read<uint8_t>(offset); }
    uint32_t UInt32Value(std::size_t offset) const { return read<uint32_t>(offset); }
    uint64_t UInt64Value(std::size_t offset) const { return read<uint64_t>(offset); }
    int32_t Int32Value(std::size_t offset) const { return static_cast<int32_t>(read<uint32_t>(offset)); }
    void* PtrValue(std::size_t offset) const;
    void SetUInt8Value(std::size_t offset, uint8_t value) { write(offset, value); }
    void SetUInt32Value(std::size_t offset, uint32_t value) { write(offset, value); }
    void SetUInt64Value(std::size_t offset, uint64_t value) { write(offset, value); }
    void SetPtrValue(std::size_t offset, void* value);
    String StringValue(std::size_t offset, std::size_t length) const;

    String ClassName() const override { return "MemoryBlock"; }

private:
    template <typename T>
    T read(std::size_t offset) const;
    template <typename T>
    void write(std::size_t offset, T value);
    void check(std::size_t offset, std::size_t length) const;

    std::vector<uint8_t> bytes_;
    uint8_t* view_ = nullptr;
    std::size_t viewSize_ = 0;
};

}  // namespace framework
