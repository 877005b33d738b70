#pragma once
#include <type_traits>

#include "platform/objc/Send.h"

// GNUstep's pasteboards are proxies to one server process (gpbs). When that server goes, every pasteboard
// of the process keeps a proxy to it that can no longer answer, and each send raises
// NSPasteboardCommunicationException. Work on a pasteboard runs through OverServer, which gets a new
// connection where the old one is lost and does the work again, once.

namespace gnustep {

namespace server {

// Runs the work inside the native exception frame and answers what it raised, nil for nothing: a native
// exception as it came, a C++ one (a send's ObjCException) as a native exception of the same name and reason.
objc::Id FailureOf(void (*run)(void* work), void* work);
// Whether the failure is the loss of the connection to the server; if so, connects the receiver (a
// pasteboard, or the pasteboard class) anew and answers whether it now has a server.
bool Reconnected(objc::Id receiver, objc::Id failure);
[[noreturn]] void Raise(objc::Id failure);

// Only the outermost work on the server reconnects, so that its whole work is what runs again.
class Outermost {
public:
    Outermost();
    ~Outermost();
    Outermost(const Outermost&) = delete;
    Outermost& operator=(const Outermost&) = delete;
    const bool outermost;
};

}  // namespace server

// Runs the work, which talks to the receiver's pasteboard server; where the connection is lost, connects
// anew and runs the work again, once. A failure that remains reaches the caller as a native exception:
// the function that calls this is the native method itself and must not be noexcept.
template <typename R, typename Work>
R OverServer(objc::Id receiver, Work work) {
    std::conditional_t<std::is_void_v<R>, char, R> result{};
    auto attempt = [&] {
        if constexpr (std::is_void_v<R>)
            work();
        else
            result = work();
    };
    auto run = [](void* context) { (*static_cast<decltype(attempt)*>(context))(); };
    server::Outermost level;
    objc::Id failure = server::FailureOf(run, &attempt);
    if (failure && level.outermost && server::Reconnected(receiver, failure))
        failure = server::FailureOf(run, &attempt);
    if (failure) server::Raise(failure);
    if constexpr (!std::is_void_v<R>) return result;
}

void AddPasteboardServerMethods();

}  // namespace gnustep
