#pragma once
#include <cstddef>

namespace corefoundation {

// A large block that is written once from its start, as a whole list's output or a whole file's bytes, is
// better mapped in huge pages: the kernel then faults it in once every 2 MB instead of every 4 KB. Asks it
// for the huge pages wholly inside the first `filled` bytes, so that none is mapped beyond what the caller
// means to write; small blocks are left as they are. A hint: where it is refused, nothing changes.
void PreferHugePages(void* bytes, std::size_t filled);
// A block of malloc's (freed with free) of `bytes`, which starts on a huge page when it is large enough for
// PreferHugePages to take; nullptr when there is no room.
void* AllocateForHugePages(std::size_t bytes);

}  // namespace corefoundation
