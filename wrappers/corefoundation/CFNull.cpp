#include "wrappers/corefoundation/CFNull.h"

#include "platform/framework/System.h"

namespace CoreFoundation {

const void* CFNull::Reference() const { return CFNullRef(); }

const void* CFNull::CFNullRef() {
    static const void* const null =
        *static_cast<const void* const*>(framework::System::FunctionAddress("kCFNull", "Carbon.framework"));
    return null;
}

CFTypeID CFNull::ClassID() {
    static const CFTypeID id = ::CFNullGetTypeID();
    return id;
}

}  // namespace CoreFoundation
