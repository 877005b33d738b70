#pragma once
#include <memory>
#include <utility>

namespace framework {

class String;

// The root of the framework's reference-counted objects.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    // The name the object model registers the class under.
    virtual String ClassName() const;
};

template <typename T>
using Ref = std::shared_ptr<T>;

template <typename T, typename... Args>
Ref<T> New(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace framework
