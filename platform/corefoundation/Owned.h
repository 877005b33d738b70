#pragma once
#include <utility>

#include "platform/corefoundation/CFBase.h"

namespace CoreFoundation {

// Holds one owned CF reference (from a Create or Copy function) and releases it on every way out.
template <typename Ref>
class Owned {
public:
    Owned() = default;
    explicit Owned(Ref owned) : ref_(owned) {}
    ~Owned() {
        if (ref_) CFRelease(ref_);
    }
    Owned(Owned&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept {
        std::swap(ref_, other.ref_);
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Ref get() const { return ref_; }
    // Hands the reference over to the caller, who then owns it.
    Ref take() { return std::exchange(ref_, nullptr); }

private:
    Ref ref_ = nullptr;
};

}  // namespace CoreFoundation
