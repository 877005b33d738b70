#pragma once
#include <cstddef>

namespace corefoundation {

// While one lives, malloc grows its main heap (the one the program break ends) about `bytes` ahead at a
// time, and each growth is asked for in huge pages: a reader about to make many small objects then has
// their memory faulted in once every 2 MB instead of every 4 KB. Follow() once an object is made catches
// each growth before much of it is touched. A hint: in a thread of another heap, or where the kernel
// refuses, nothing changes. (malloc then keeps its threshold for mapping large blocks where it stands.)
class HeapInHugePages {
public:
    explicit HeapInHugePages(std::size_t bytes);
    ~HeapInHugePages();
    HeapInHugePages(const HeapInHugePages&) = delete;
    HeapInHugePages& operator=(const HeapInHugePages&) = delete;

    void Follow() {
        if (active_ && programBreak() != seen_) advise();
    }

private:
    static char* programBreak();
    void advise();

    bool active_ = false;
    char* seen_ = nullptr;
};

}  // namespace corefoundation
