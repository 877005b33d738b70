/*
 * Generates the exception classes from one macro. They are siblings under RuntimeException, so a
 * handler for one does not catch another, while a handler for RuntimeException catches them all.
 */
#pragma once
// The framework's own exception classes, each only a name over RuntimeException.
#include "platform/framework/RuntimeException.h"

namespace framework {

// The inherited constructors accept whatever RuntimeException's do. The class and its ClassName
// text come from the same token, so they cannot drift apart.
#define CORVANE_FRAMEWORK_EXCEPTION(Name)                                  \
    class Name : public RuntimeException {                                 \
    public:                                                                \
        using RuntimeException::RuntimeException;                          \
        String ClassName() const override { return #Name; }                \
    };

CORVANE_FRAMEWORK_EXCEPTION(NilObjectException)
CORVANE_FRAMEWORK_EXCEPTION(TypeMismatchException)
CORVANE_FRAMEWORK_EXCEPTION(OutOfBoundsException)
CORVANE_FRAMEWORK_EXCEPTION(UnsupportedFormatException)
CORVANE_FRAMEWORK_EXCEPTION(XmlException)
CORVANE_FRAMEWORK_EXCEPTION(FunctionNotFoundException)
CORVANE_FRAMEWORK_EXCEPTION(IllegalCastException)
CORVANE_FRAMEWORK_EXCEPTION(KeyNotFoundException)
CORVANE_FRAMEWORK_EXCEPTION(InvalidArgumentException)

#undef CORVANE_FRAMEWORK_EXCEPTION

}  // namespace framework
