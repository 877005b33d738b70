/*
 * Opens a Foundation autorelease pool on construction and drains it on destruction, so pools nest
 * by scope: the one opened last is drained first.
 */
#include "platform/objc/AutoreleasePool.h"

#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace objc {

AutoreleasePool::AutoreleasePool() {
    static const ClassRef poolClass = lookUpClass("NSAutoreleasePool");
    static const Sel alloc = selector("alloc"), init = selector("init");
    pool_ = send<Id>(send<Id>(poolClass, alloc), init);
}

AutoreleasePool::~AutoreleasePool() {
    static const Sel drain = selector("drain");
    send(pool_, drain);
}

}  // namespace objc
