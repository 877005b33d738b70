/*
 * Sends the retain and release messages behind Owned; an empty handle releases nothing.
 */
#include "platform/objc/Owned.h"

#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace objc {

Owned::~Owned() {
    static const Sel release = selector("release");
    if (id_) send(id_, release);
}

Owned& Owned::operator=(Owned&& other) noexcept {
    if (this != &other) {
        // The new reference is in place before old releases the former one at the end of this
        // block, so a dealloc it triggers finds this handle already updated.
        Owned old(std::exchange(id_, std::exchange(other.id_, nullptr)));
    }
    return *this;
}

Owned retained(Id borrowed) {
    static const Sel retain = selector("retain");
    return Owned(send<Id>(borrowed, retain));
}

NSUInteger retainCount(Id object) {
    static const Sel retainCount = selector("retainCount");
    return send<NSUInteger>(object, retainCount);
}

}  // namespace objc
