#pragma once
#include <cstdint>
#include <exception>
#include <string>

#include "platform/framework/String.h"

namespace framework {

// The root of the framework's exception hierarchy: an error number and a message.
class RuntimeException : public std::exception {
public:
    RuntimeException() = default;
    explicit RuntimeException(const String& message, int32_t errorNumber = 0);

    int32_t ErrorNumber = 0;
    String Message;

    // The class name the object model registers the exception under.
    virtual String ClassName() const { return "RuntimeException"; }
    const char* what() const noexcept override;

private:
    mutable std::string what_;
};

}  // namespace framework
