#include "platform/objc/ObjCException.h"

#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "platform/objc/Strings.h"

namespace objc {

ObjCException::ObjCException(const framework::String& name, const framework::String& reason)
    : RuntimeException(name + ": " + reason), Name(name), Reason(reason) {}

namespace detail {

void raise(Id exception) {
    // Anything can be thrown natively; only an NSException has a name and a reason to read.
    if (!send<BOOL>(exception, "respondsToSelector:", sel_registerName("reason")))
        throw ObjCException(className(classOf(exception)), toString(send<Id>(exception, "description")));
    throw ObjCException(toString(send<Id>(exception, "name")), toString(send<Id>(exception, "reason")));
}

}  // namespace detail
}  // namespace objc
