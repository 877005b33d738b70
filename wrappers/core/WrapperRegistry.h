#pragma once
#include <string_view>

#include "platform/framework/Object.h"

namespace Cocoa {

class NSObject;

// The wrapper factory's table: the native class names that have a wrapper class. A wrapper class
// joins under its native name as it is built; a name outside the table never joins.
class WrapperRegistry {
public:
    // Makes an instance with none of the class's own constructors run but the empty one.
    using Maker = framework::Ref<NSObject> (*)();

    // True for the names of the table, including the three that have no wrapper.
    static bool InTable(std::string_view nativeName);
    // False when the name is outside the table, has no wrapper, or already has a maker.
    static bool Register(std::string_view nativeName, Maker make);
    // The maker for the name, or nullptr.
    static Maker Find(std::string_view nativeName);

    // Test-only: stands a maker in for a name of the table while it lives, then puts back what was.
    class ScopedMaker {
    public:
        ScopedMaker(std::string_view nativeName, Maker make);
        ~ScopedMaker();
        ScopedMaker(const ScopedMaker&) = delete;
        ScopedMaker& operator=(const ScopedMaker&) = delete;

    private:
        std::string_view name_;
        Maker previous_;
    };
};

template <typename Wrapper>
bool RegisterWrapper(std::string_view nativeName) {
    return WrapperRegistry::Register(nativeName, []() -> framework::Ref<NSObject> { return framework::New<Wrapper>(); });
}

// For a wrapper class whose empty constructor makes a native object: the factory's instance starts
// around nil instead.
template <typename Wrapper>
bool RegisterWrapperAroundNil(std::string_view nativeName) {
    return WrapperRegistry::Register(nativeName,
                                     []() -> framework::Ref<NSObject> { return framework::New<Wrapper>(nullptr, false); });
}

}  // namespace Cocoa
