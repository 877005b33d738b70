/*
 * Supplies the platform's null object as a wrapper.
 */
#include "wrappers/corefoundation/CFNull.h"

#include "wrappers/corefoundation/CFBundle.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

const void* CFNull::Reference() const { return CFNullRef(); }

// The symbol is a variable holding the object, so its address is dereferenced once.
const void* CFNull::CFNullRef() {
    static const void* const null =
        *static_cast<const void* const*>(DataSymbol(CarbonBundle(), "kCFNull"));
    return null;
}

CFTypeID CFNull::ClassID() {
    static const CFTypeID id = ::CFNullGetTypeID();
    return id;
}

}  // namespace CoreFoundation
