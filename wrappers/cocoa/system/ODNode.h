#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class ODSession;

// A native directory node, opened in a session by name or by the platform's node type.
class ODNode : public NSObject {
public:
    using NSObject::NSObject;
    ODNode() = default;

    // Raise NilObjectException for a nil session and Cocoa::NSException with the platform's error.
    static framework::Ref<ODNode> CreateFromSessionAndName(const framework::Ref<ODSession>& session,
                                                           const framework::String& name);
    static framework::Ref<ODNode> CreateFromSessionAndType(const framework::Ref<ODSession>& session, int32_t type);
    virtual std::vector<framework::String> SubnodeNames() const;

    framework::String ClassName() const override { return "Cocoa.ODNode"; }
};

}  // namespace Cocoa
