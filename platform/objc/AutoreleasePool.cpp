#include "platform/objc/AutoreleasePool.h"

#include "platform/objc/Send.h"

namespace objc {

AutoreleasePool::AutoreleasePool()
    : pool_(send<Id>(send<Id>(objc_getClass("NSAutoreleasePool"), "alloc"), "init")) {}

AutoreleasePool::~AutoreleasePool() { send(pool_, "drain"); }

}  // namespace objc
