#pragma once
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

// A run-loop source that its maker already holds; the wrapper adds nothing but the common members.
class CFRunLoopSource : public CFType {
public:
    CFRunLoopSource() = default;
    CFRunLoopSource(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreFoundation.CFRunLoopSource"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
};

}  // namespace CoreFoundation
