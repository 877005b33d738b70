#pragma once
#include <unordered_map>

#include "platform/objc/Send.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A run-time delegate class, built on the first call and kept, nil included: a failed build is not tried
// again. Each call site (its own lambda type) keeps a class of its own.
template <typename Build>
objc::ClassRef BuildOnce(Build build) {
    static bool asked = false;
    static objc::ClassRef cls = nullptr;
    if (!asked) {
        asked = true;
        cls = build();
    }
    return cls;
}

// Native delegate objects -> the wrapper each serves, while that wrapper lives. Entries stay, as the
// delegate objects do (the native object may outlive its wrapper and call them): a wrapper that goes
// clears its entry, so a late callback finds nobody.
template <typename Wrapper>
class DelegateMap {
public:
    // A new delegate object of the class, handed to the wrapper's native object by "setDelegate:" and
    // recorded for the wrapper; nil, and nothing sent, when the class or the object is nil.
    static objc::Id Install(Wrapper* wrapper, objc::ClassRef cls) {
        if (!cls) return nullptr;
        objc::Id delegate = NSObject::Initialize(NSObject::Allocate(cls));
        if (!delegate) return nullptr;
        objc::send(wrapper->Operator_Convert(), "setDelegate:", delegate);
        entries()[delegate] = wrapper;
        return delegate;
    }

    static void Forget(objc::Id delegate) {
        if (delegate) entries()[delegate] = nullptr;
    }

    // The live wrapper with a native object that the delegate serves, or nullptr.
    static Wrapper* WrapperOf(objc::Id delegate) {
        auto entry = entries().find(delegate);
        if (entry == entries().end() || !entry->second || !entry->second->Operator_Convert()) return nullptr;
        return entry->second;
    }

private:
    static std::unordered_map<objc::Id, Wrapper*>& entries() {
        static auto* map = new std::unordered_map<objc::Id, Wrapper*>();  // kept for the run, as the delegates are
        return *map;
    }
};

}  // namespace Cocoa
