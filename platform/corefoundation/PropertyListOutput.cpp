#include "platform/corefoundation/PropertyListOutput.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "platform/corefoundation/Objects.h"

namespace corefoundation {

namespace {

// A large output is written once, from its start to its end: in whole huge pages the kernel maps it with a
// fault for every 2 MB instead of every 4 KB. Only huge pages wholly inside the bytes expected to be filled
// are asked for, so that none is mapped beyond what is written.
void preferHugePages(char* bytes, std::size_t filled) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    if (filled < 4 * kHugePage) return;
    std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(bytes) + kHugePage - 1) & ~(kHugePage - 1);
    std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(bytes) + filled) & ~(kHugePage - 1);
    if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // a hint: refused, nothing changes
}

}  // namespace

PropertyListOutput::~PropertyListOutput() { std::free(bytes_); }

void PropertyListOutput::reserve(std::size_t capacity, std::size_t filled) {
    if (capacity <= capacity_) return;
    char* moved = static_cast<char*>(std::realloc(bytes_, capacity));
    if (!moved) throw std::bad_alloc();
    bytes_ = moved;
    capacity_ = capacity;
    preferHugePages(bytes_, std::min(filled, capacity));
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
