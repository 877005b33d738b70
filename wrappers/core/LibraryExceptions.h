#pragma once
// The wrapper library's own exceptions.
#include "platform/framework/RuntimeException.h"

// An operating-system error.
class OSError : public framework::RuntimeException {
public:
    using RuntimeException::RuntimeException;
    framework::String ClassName() const override { return "OSError"; }
};

// An error number of the platform with its message.
class MacOSError : public OSError {
public:
    explicit MacOSError(int32_t code) : MacOSError(code, "") {}
    MacOSError(int32_t code, const framework::String& message) : OSError(message, code) {}
    explicit MacOSError(const framework::String& message) : MacOSError(0, message) {}
    framework::String ClassName() const override { return "MacOSError"; }
};

// A failure of the library itself (a class that cannot be built, a callback whose wrapper is gone).
class orvalisException : public framework::RuntimeException {
public:
    explicit orvalisException(const framework::String& message) : RuntimeException(message, -1) {}
    framework::String ClassName() const override { return "orvalisException"; }
};

// The running system lies outside the versions a member works on.
class BadSystemException : public framework::RuntimeException {
public:
    explicit BadSystemException(const framework::String& message) : RuntimeException(message) {}
    framework::String ClassName() const override { return "BadSystemException"; }
};
