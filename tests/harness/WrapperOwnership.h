#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/framework/Object.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "wrappers/core/NSObject.h"

// The ownership table the wrapper tests share: each row makes a native object and wraps it, and a
// wrapper's life must leave the object's retain count where it found it.
namespace ownership {

inline objc::Id made(const char* cls, const char* selector = "new") {
    return objc::send<objc::Id>(objc::lookUpClass(cls), selector);
}

struct Maker {
    const char* name;
    std::function<objc::Id()> native;  // a new reference the caller owns
    std::function<framework::Ref<Cocoa::NSObject>(objc::Id, bool)> wrap;
};

template <typename Wrapper>
std::function<framework::Ref<Cocoa::NSObject>(objc::Id, bool)> wrapAs() {
    return [](objc::Id id, bool owns) { return framework::New<Wrapper>(id, owns); };
}

// A borrowing wrapper holds one reference of its own while it lives; an owning one takes over the
// reference it is given.
inline void ExpectBalanced(const std::vector<Maker>& makers) {
    for (const Maker& make : makers) {
        SCOPED_TRACE(make.name);
        objc::Owned object(make.native());
        ASSERT_NE(object.get(), nullptr);
        objc::NSUInteger before = objc::retainCount(object.get());
        // Shared singletons such as NSNull ignore retains: for them only the balance can be seen.
        objc::send<objc::Id>(object.get(), "retain");
        bool counted = objc::retainCount(object.get()) == before + 1;
        objc::send<void>(object.get(), "release");
        {
            auto wrapper = make.wrap(object.get(), false);
            if (counted) {
                EXPECT_EQ(objc::retainCount(object.get()), before + 1);
            }
        }
        EXPECT_EQ(objc::retainCount(object.get()), before);
        objc::send<objc::Id>(object.get(), "retain");
        { auto owner = make.wrap(object.get(), true); }
        EXPECT_EQ(objc::retainCount(object.get()), before);
    }
}

// Each wrapper made by an allocating constructor or creator holds exactly one reference: dropping it gives
// that one back. The platform may hold references of its own (caches, autorelease), so only the wrapper's
// is counted.
inline void ExpectEachHoldsOne(std::vector<std::pair<const char*, framework::Ref<Cocoa::NSObject>>>& wrappers) {
    for (auto& [name, wrapper] : wrappers) {
        SCOPED_TRACE(name);
        ASSERT_NE(wrapper->id(), nullptr);
        objc::Owned kept = objc::retained(wrapper->id());
        objc::NSUInteger withWrapper = objc::retainCount(kept.get());
        wrapper.reset();
        EXPECT_EQ(objc::retainCount(kept.get()), withWrapper - 1);
    }
}

}  // namespace ownership
