#include "platform/framework/ObjCException.h"

#include "platform/objc/NativeException.h"

namespace framework {

ObjCException::ObjCException(const String& name, const String& reason)
    : RuntimeException(name + ": " + reason), Name(name), Reason(reason) {}

namespace {

[[noreturn]] void raiseObjCException(const objc::NativeException& caught) {
    throw ObjCException(String(caught.Name), String(caught.Reason));
}

// Installed as the library loads, so that every caller that can name ObjCException catches it.
[[maybe_unused]] const bool raiserInstalled = (objc::setExceptionRaiser(&raiseObjCException), true);

}  // namespace
}  // namespace framework
