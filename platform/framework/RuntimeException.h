#pragma once
#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/framework/String.h"

namespace framework {

// The root of the framework's exception hierarchy: an error number, a message, and the calls that led
// to the exception's creation.
class RuntimeException : public std::exception {
public:
    // One call: the function's name where the platform knows it (else its library and the offset in
    // it) and the return address.
    struct StackFrame {
        String Name;
        uintptr_t Address = 0;
    };

    RuntimeException();
    explicit RuntimeException(const String& message, int32_t errorNumber = 0);

    int32_t ErrorNumber = 0;
    String Message;

    // The class name the object model registers the exception under.
    virtual String ClassName() const { return "RuntimeException"; }
    const char* what() const noexcept override;

    // Innermost call first. Only the addresses are taken when the exception is made; the names are
    // looked up here, so that making an exception stays cheap.
    virtual std::vector<StackFrame> CallStack() const;
    virtual std::vector<String> Stack() const;  // the frames' names

private:
    static constexpr int kMostFrames = 64;

    void CaptureStack();

    mutable std::string what_;
    std::array<void*, kMostFrames> frames_{};
    int frameCount_ = 0;
};

}  // namespace framework
