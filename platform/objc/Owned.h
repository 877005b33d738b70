#pragma once
#include <utility>

#include "platform/objc/Runtime.h"
#include "platform/objc/Send.h"

namespace objc {

// Holds one owned native reference and releases it on every way out of its scope.
class Owned {
public:
    Owned() = default;
    explicit Owned(Id owned) : id_(owned) {}
    ~Owned();
    Owned(Owned&& other) noexcept : id_(std::exchange(other.id_, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept;
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Id get() const { return id_; }
    // Hands the reference over to the caller, who then owns it.
    Id take() { return std::exchange(id_, nullptr); }

private:
    Id id_ = nullptr;
};

// Adds one reference to an object the caller only borrowed, so that it can be held as Owned.
Owned retained(Id borrowed);
NSUInteger retainCount(Id object);

// Sends an initialiser to a freshly allocated object and answers what it answers, owned by the caller.
// An initialiser that raises gives the allocation back before the exception goes on. Most of GNUstep's
// keep their reference when they raise (NSUUID's, NSURL's), some release it first (NSDictionary's) and
// shared placeholders count no references at all: the retain count tells which, while a reference of
// our own keeps the object readable. The initialiser is a name, or a selector registered once.
template <typename Selector, typename... Args>
Id initialise(Id allocated, Selector initialiser, Args... args) {
    Owned kept = retained(allocated);
    NSUInteger held = retainCount(allocated);
    try {
        return send<Id>(allocated, initialiser, args...);
    } catch (...) {
        if (retainCount(allocated) == held) send(allocated, "release");
        throw;
    }
}

}  // namespace objc
