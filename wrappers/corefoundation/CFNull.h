#pragma once
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

// The platform's null object. Made with its own constructor it holds no reference, but its Reference is
// always the shared null object, so it can stand in arrays and dictionaries.
class CFNull : public CFType {
public:
    CFNull() = default;
    CFNull(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    const void* Reference() const override;

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreFoundation.CFNull"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    static const void* CFNullRef();
};

}  // namespace CoreFoundation
