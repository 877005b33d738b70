#pragma once
// The bytes a property-list writer writes, in one block of malloc's that the NSData made of them takes
// over, so that a large list is never held twice.
#include <cstddef>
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
    void reserve(std::size_t capacity);
    PropertyListOutput& append(std::string_view bytes);
    PropertyListOutput& append(std::size_t count, char byte);
    PropertyListOutput& operator+=(std::string_view bytes) { return append(bytes); }
    PropertyListOutput& operator+=(char byte) { return append(1, byte); }
    std::string_view view() const { return {bytes_, size_}; }

    // A new NSData holding the bytes, which it frees; the output is empty again.
    objc::Owned TakeData();

private:
    void grow(std::size_t more);

    char* bytes_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace corefoundation
