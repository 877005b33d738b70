#pragma once
#include <stdexcept>
#include <string>

namespace objc {

// A native Objective-C exception raised again in C++ by the send path: the native name and reason,
// as UTF-8.
class NativeException : public std::runtime_error {
public:
    NativeException(std::string name, std::string reason);

    std::string Name;
    std::string Reason;
};

// A layer above raises its own exception type in place of NativeException: the raiser is given the
// caught exception and must throw.
using ExceptionRaiser = void (*)(const NativeException& caught);
void setExceptionRaiser(ExceptionRaiser raiser);

}  // namespace objc
