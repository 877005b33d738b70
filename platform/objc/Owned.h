#pragma once
#include <utility>

#include "platform/objc/Runtime.h"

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

}  // namespace objc
