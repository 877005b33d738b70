#pragma once
#include <memory>
#include <utility>

#include "platform/corefoundation/CFBase.h"

namespace coregraphics {

// The C++ state behind one Quartz reference. Every Quartz type is a run-time class of its own ("CorvaneCGColor"
// for "CGColor"), registered with the CF layer's type registry under the type's name; its objects keep their
// state in one table of the layer, and the object's dealloc destroys it.
class QuartzObject {
public:
    virtual ~QuartzObject() = default;

    // The type id of the Quartz type of that name; its class is built and registered on the first call.
    static CFTypeID TypeID(const char* typeName);
    // A new reference of the type that owns the state; the caller holds its one count.
    static const void* Make(const char* typeName, std::unique_ptr<QuartzObject> state);
    // The state behind a reference that Make gave; nullptr for NULL and for any other object.
    static QuartzObject* Of(const void* reference);
};

// The state of a reference when it is of the state's type (State::kTypeName), else nullptr.
template <typename State>
State* stateOf(const void* reference) {
    return dynamic_cast<State*>(QuartzObject::Of(reference));
}

// A new reference of State's type, made from the constructor's arguments.
template <typename Ref, typename State, typename... Args>
Ref make(Args&&... args) {
    return static_cast<Ref>(
        const_cast<void*>(QuartzObject::Make(State::kTypeName, std::make_unique<State>(std::forward<Args>(args)...))));
}

}  // namespace coregraphics
