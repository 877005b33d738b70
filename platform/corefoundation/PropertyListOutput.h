#pragma once
// The bytes a property-list writer writes, in one block of malloc's that the NSData made of them takes
// over, so that a large list is never held twice.
#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/objc/Owned.h"

namespace corefoundation {

class PropertyListOutput {
public:
    PropertyListOutput() = default;
    ~PropertyListOutput();
    PropertyListOutput(const PropertyListOutput&) = delete;
    PropertyListOutput& operator=(const PropertyListOutput&) = delete;

    std::size_t size() const { return size_; }
    // Room for capacity bytes, of which the writer expects to fill the first `filled` at least.
    void reserve(std::size_t capacity, std::size_t filled = 0);
    // Appends are inline: a writer makes one for every tag and line of a large list.
    PropertyListOutput& append(std::string_view bytes) {
        if (!bytes.empty()) std::memcpy(extend(bytes.size()), bytes.data(), bytes.size());
        return *this;
    }
    PropertyListOutput& append(std::size_t count, char byte) {
        if (count) std::memset(extend(count), byte, count);
        return *this;
    }
    PropertyListOutput& operator+=(std::string_view bytes) { return append(bytes); }
    PropertyListOutput& operator+=(char byte) {
        *extend(1) = byte;
        return *this;
    }
    // count more bytes at the end, for the caller to fill in place.
    char* extend(std::size_t count) {
        if (count > capacity_ - size_) grow(count);
        char* at = bytes_ + size_;
        size_ += count;
        return at;
    }
    // Gives back the last count bytes, of those just extended and not all filled.
    void shrink(std::size_t count) { size_ -= count; }
    std::string_view view() const { return {bytes_, size_}; }

    // A new NSData holding the bytes, which it frees; the output is empty again.
    objc::Owned TakeData();

private:
    void grow(std::size_t more);
    // Holds the block, nullptr where malloc had no room.
    void moveTo(char* bytes, std::size_t capacity);

    char* bytes_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace corefoundation
