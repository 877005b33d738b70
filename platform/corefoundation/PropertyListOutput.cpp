#include "platform/corefoundation/PropertyListOutput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/corefoundation/HugePages.h"
#include "platform/corefoundation/Objects.h"

namespace corefoundation {

PropertyListOutput::~PropertyListOutput() { std::free(bytes_); }

void PropertyListOutput::reserve(std::size_t capacity, std::size_t filled) {
    if (capacity <= capacity_) return;
    if (!filled) return moveTo(static_cast<char*>(std::realloc(bytes_, capacity)), capacity);
    // Room to be filled starts on a huge page and is advised before its first byte is touched, so that the
    // hint covers it all; mere growth is left to realloc, which moves a large block without copying it.
    char* fresh = static_cast<char*>(AllocateForHugePages(capacity));
    if (fresh) {
        PreferHugePages(fresh, std::min(filled, capacity));  // written once, from its start to its end
        if (size_) std::memcpy(fresh, bytes_, size_);
        std::free(bytes_);
    }
    moveTo(fresh, capacity);
}

void PropertyListOutput::moveTo(char* bytes, std::size_t capacity) {
    if (!bytes) throw std::bad_alloc();
    bytes_ = bytes;
    capacity_ = capacity;
}

void PropertyListOutput::grow(std::size_t more) {
    if (size_ + more > capacity_) reserve(std::max(size_ + more, capacity_ * 2 + 4096));
}

objc::Owned PropertyListOutput::TakeData() {
    objc::Owned data(create("NSData", "initWithBytesNoCopy:length:freeWhenDone:", static_cast<void*>(bytes_),
                            static_cast<objc::NSUInteger>(size_), objc::BOOL{1}));
    bytes_ = nullptr;
    size_ = capacity_ = 0;
    return data;
}

}  // namespace corefoundation
