#include "platform/corefoundation/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace corefoundation {

void PreferHugePages(void* bytes, std::size_t filled) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    if (!bytes || filled < 4 * kHugePage) return;
    std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(bytes) + kHugePage - 1) & ~(kHugePage - 1);
    std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(bytes) + filled) & ~(kHugePage - 1);
    if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace corefoundation
