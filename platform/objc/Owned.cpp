#include "platform/objc/Owned.h"

#include "platform/objc/Send.h"

namespace objc {

Owned::~Owned() {
    if (id_) send(id_, "release");
}

Owned& Owned::operator=(Owned&& other) noexcept {
    if (this != &other) {
        Owned old(std::exchange(id_, std::exchange(other.id_, nullptr)));
    }
    return *this;
}

Owned retained(Id borrowed) { return Owned(send<Id>(borrowed, "retain")); }

NSUInteger retainCount(Id object) { return send<NSUInteger>(object, "retainCount"); }

}  // namespace objc
