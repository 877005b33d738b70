#include "platform/corefoundation/HeapInHugePages.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "platform/corefoundation/HugePages.h"

namespace corefoundation {

namespace {

constexpr std::size_t kDefaultPad = 128 * 1024;  // malloc's own
constexpr std::size_t kLeastPad = 16 << 20, kMostPad = std::size_t{1} << 30;

// The largest pad of the readers at work: the last to finish gives malloc its default back.
struct Pads {
    std::mutex lock;
    int users = 0;
    std::size_t largest = 0;
};

Pads& pads() {
    static auto& kept = *new Pads;  // readers may still run while statics go
    return kept;
}

}  // namespace

HeapInHugePages::HeapInHugePages(std::size_t bytes) {
    if (bytes < kLeastPad) return;
    bytes = std::min(bytes, kMostPad);
    Pads& kept = pads();
    std::lock_guard guard(kept.lock);
    ++kept.users;
    if (bytes > kept.largest) mallopt(M_TOP_PAD, static_cast<int>(kept.largest = bytes));
    active_ = true;
    seen_ = programBreak();
}

HeapInHugePages::~HeapInHugePages() {
    if (!active_) return;
    Pads& kept = pads();
    std::lock_guard guard(kept.lock);
    if (--kept.users == 0) {
        kept.largest = 0;
        mallopt(M_TOP_PAD, static_cast<int>(kDefaultPad));
    }
}

char* HeapInHugePages::programBreak() { return static_cast<char*>(sbrk(0)); }

void HeapInHugePages::advise() {
    char* now = programBreak();
    // Only a heap that grew is advised; one trimmed back leaves nothing new.
    if (now > seen_) PreferHugePages(seen_, static_cast<std::size_t>(now - seen_));
    seen_ = now;
}

}  // namespace corefoundation
