#pragma once
#include "platform/framework/Object.h"

namespace framework {

// A reference that does not keep its object alive.
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(const Ref<Object>& object) : object_(object) {}

    Ref<Object> Value() const { return object_.lock(); }
    template <typename T>
    Ref<T> ValueAs() const {
        return std::dynamic_pointer_cast<T>(object_.lock());
    }

private:
    std::weak_ptr<Object> object_;
};

}  // namespace framework
