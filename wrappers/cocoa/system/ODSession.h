#pragma once
#include <vector>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native directory-services session: the default one and the names of the nodes it knows.
class ODSession : public NSObject {
public:
    using NSObject::NSObject;
    ODSession() = default;

    // A new wrapper at each call; it wraps nothing when the platform answers no session. Loads the
    // OpenDirectory framework first: MacOSError 100002 when it cannot be found.
    static framework::Ref<ODSession> DefaultSession();
    // Raises Cocoa::NSException with the platform's error; empty when the platform answers none.
    virtual std::vector<framework::String> NodeNames() const;

    framework::String ClassName() const override { return "Cocoa.ODSession"; }
};

}  // namespace Cocoa
