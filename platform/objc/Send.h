#pragma once
#include <tuple>
#include <type_traits>

#include "platform/objc/Runtime.h"

extern "C" objc::Id corvane_objc_try(void (*trampoline)(void* context), void* context);

namespace objc {

namespace detail {

// Raises the caught native exception as NativeException, or as the type the installed raiser throws.
[[noreturn]] void raise(Id exception);

template <typename R, typename... Args>
struct Message {
    Id receiver;
    Sel selector;
    std::tuple<Args...> args;
    std::conditional_t<std::is_void_v<R>, char, R> result{};

    static void run(void* context) {
        auto* self = static_cast<Message*>(context);
        // The exact signature, so that floating-point and structure results come back by the ABI.
        auto method = function_cast<R (*)(Id, Sel, Args...)>(objc_msg_lookup(self->receiver, self->selector));
        std::apply(
            [self, method](Args... args) {
                if constexpr (std::is_void_v<R>)
                    method(self->receiver, self->selector, args...);
                else
                    self->result = method(self->receiver, self->selector, args...);
            },
            self->args);
    }
};

}  // namespace detail

// Sends a message inside the Objective-C exception frame; a native exception comes out as NativeException,
// or as the installed raiser's type. A nil receiver answers zero of the result type without sending, as the
// runtime's own answer for nil is not to be trusted for floating-point and structure results. Argument types
// must be the method's own. A hot call site names its selector once, registered where it is first reached:
//     static const objc::Sel length = objc::selector("length");
template <typename R = void, typename... Args>
R send(Id receiver, Sel selector, Args... args) {
    if (receiver == nullptr) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    detail::Message<R, Args...> message{receiver, selector, {args...}};
    if (Id caught = corvane_objc_try(&detail::Message<R, Args...>::run, &message)) detail::raise(caught);
    if constexpr (!std::is_void_v<R>) return message.result;
}

// The same, with the selector registered by name at each call (the runtime keeps one per name).
template <typename R = void, typename... Args>
R send(Id receiver, const char* selector, Args... args) {
    return send<R>(receiver, sel_registerName(selector), args...);
}

template <typename R = void, typename... Args>
R send(ClassRef receiver, Sel selector, Args... args) {
    return send<R>(as_id(receiver), selector, args...);
}

template <typename R = void, typename... Args>
R send(ClassRef receiver, const char* selector, Args... args) {
    return send<R>(as_id(receiver), selector, args...);
}

}  // namespace objc
