/*
 * Supplies the type ID of run-loop sources, looked up by name on the first call and kept for later
 * ones.
 */
#include "wrappers/corefoundation/CFRunLoopSource.h"

#include "platform/corefoundation/CFRunLoop.h"
#include "platform/framework/System.h"

namespace CoreFoundation {

CFTypeID CFRunLoopSource::ClassID() {
    static const CFTypeID id =
        framework::System::BindFunction<decltype(::CFRunLoopSourceGetTypeID)>("CFRunLoopSourceGetTypeID", "Carbon.framework")();
    return id;
}

}  // namespace CoreFoundation
