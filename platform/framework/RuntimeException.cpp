#include "platform/framework/RuntimeException.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

namespace framework {

namespace {

// The function that holds a return address: its demangled name when the library exports it, else the
// library's file name and the offset in it.
String frameName(void* address) {
    Dl_info info{};
    // A return address may lie just past its function's last call: look up the call itself.
    void* call = static_cast<char*>(address) - 1;
    if (!dladdr(call, &info) || !info.dli_fname) return "?";
    if (info.dli_sname) {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                              &std::free);
        return String(status == 0 && demangled ? demangled.get() : info.dli_sname);
    }
    std::string library = info.dli_fname;
    library = library.substr(library.rfind('/') + 1);
    char offset[32];
    std::snprintf(offset, sizeof offset, "+0x%zx",
                  static_cast<std::size_t>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase)));
    return String(library + offset);
}

}  // namespace

RuntimeException::RuntimeException() { CaptureStack(); }

RuntimeException::RuntimeException(const String& message, int32_t errorNumber)
    : ErrorNumber(errorNumber), Message(message) {
    CaptureStack();
}

// Not inlined, so that its own frames (and any the sanitizers put in front) can be told by the return
// address into the constructor and left out.
[[gnu::noinline]] void RuntimeException::CaptureStack() {
    int count = backtrace(frames_.data(), kMostFrames);
    auto caller = std::find(frames_.begin(), frames_.begin() + count, __builtin_return_address(0));
    if (caller == frames_.begin() + count) caller = frames_.begin();
    frameCount_ = static_cast<int>(frames_.begin() + count - caller);
    std::copy(caller, frames_.begin() + count, frames_.begin());
}

std::vector<RuntimeException::StackFrame> RuntimeException::CallStack() const {
    std::vector<StackFrame> frames;
    for (void* address : std::span(frames_.data(), static_cast<std::size_t>(frameCount_)))
        frames.push_back({frameName(address), reinterpret_cast<uintptr_t>(address)});
    return frames;
}

std::vector<String> RuntimeException::Stack() const {
    std::vector<String> names;
    for (const StackFrame& frame : CallStack()) names.push_back(frame.Name);
    return names;
}

const char* RuntimeException::what() const noexcept {
    try {
        what_ = ClassName().ToUTF8() + ": " + Message.ToUTF8();
    } catch (...) {
        what_ = Message.Bytes();
    }
    return what_.c_str();
}

}  // namespace framework
