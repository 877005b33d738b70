#include "platform/objc/NativeException.h"

#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"

namespace objc {

namespace {

ExceptionRaiser installedRaiser = nullptr;

}  // namespace

NativeException::NativeException(std::string name, std::string reason)
    : std::runtime_error(name + ": " + reason), Name(std::move(name)), Reason(std::move(reason)) {}

void setExceptionRaiser(ExceptionRaiser raiser) { installedRaiser = raiser; }

namespace detail {

void raise(Id exception) {
    // Anything can be thrown natively; only an NSException has a name and a reason to read.
    NativeException caught =
        send<BOOL>(exception, "respondsToSelector:", sel_registerName("reason"))
            ? NativeException(toUTF8(send<Id>(exception, "name")), toUTF8(send<Id>(exception, "reason")))
            : NativeException(className(classOf(exception)), toUTF8(send<Id>(exception, "description")));
    if (installedRaiser) installedRaiser(caught);
    throw caught;
}

}  // namespace detail
}  // namespace objc
