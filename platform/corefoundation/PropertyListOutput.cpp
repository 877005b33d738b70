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
    char* moved = static_cast<char*>(std::realloc(bytes_, capacity));
    if (!moved) throw std::bad_alloc();
    bytes_ = moved;
    capacity_ = capacity;
    PreferHugePages(bytes_, std::min(filled, capacity));  // written once, from its start to its end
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
