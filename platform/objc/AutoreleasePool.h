#pragma once
#include "platform/objc/Owned.h"

namespace objc {

// An autorelease pool for the life of the scope.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

private:
    Id pool_;
};

}  // namespace objc
