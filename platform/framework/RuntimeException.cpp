#include "platform/framework/RuntimeException.h"

namespace framework {

RuntimeException::RuntimeException(const String& message, int32_t errorNumber)
    : ErrorNumber(errorNumber), Message(message) {}

const char* RuntimeException::what() const noexcept {
    try {
        what_ = ClassName().ToUTF8() + ": " + Message.ToUTF8();
    } catch (...) {
        what_ = Message.Bytes();
    }
    return what_.c_str();
}

}  // namespace framework
