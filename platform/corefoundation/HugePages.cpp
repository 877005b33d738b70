/*
 * Starts large blocks on 2 MB boundaries and advises the kernel to back their filled part with
 * huge pages, both from the same 8 MB threshold.
 */
#include "platform/corefoundation/HugePages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace corefoundation {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
constexpr std::size_t kLeastHugeBlock = 4 * kHugePage;

}  // namespace

void PreferHugePages(void* bytes, std::size_t filled) {
    if (!bytes || filled < kLeastHugeBlock) return;
    // Start rounds up, end rounds down: 10 MB filled from address 3 MB advises 4 MB to 12 MB.
    std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(bytes) + kHugePage - 1) & ~(kHugePage - 1);
    std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(bytes) + filled) & ~(kHugePage - 1);
    if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void* AllocateForHugePages(std::size_t bytes) {
    if (bytes < kLeastHugeBlock) return std::malloc(bytes);
    void* block = nullptr;
    // Failure comes back as the result, and block's value is then not to be relied on.
    return posix_memalign(&block, kHugePage, bytes) == 0 ? block : nullptr;
}

}  // namespace corefoundation
