#pragma once
// The boundary of the layer's C interface. A C caller can catch nothing, so every exported function that
// does more than answer a constant runs its body through one of these: an exception (Foundation's, raised
// again by the send path, or the layer's own) ends the body, what the body made is given back by its
// holders on the way out, and the caller gets the function's failure value. Nothing is written to standard
// error: the failure value is the function's answer to bad input, as it is on the original platform.
#include <exception>
#include <type_traits>

#include "platform/corefoundation/CFBase.h"

namespace corefoundation {

template <typename Body>
using Answer = std::invoke_result_t<Body&>;

// The body's answer, or the failure value.
template <typename Body>
Answer<Body> guarded(std::type_identity_t<Answer<Body>> failure, Body body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

// For a function that answers nothing.
template <typename Body>
void guarded(Body body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

// The reason as text, and a new error in the Cocoa domain under the code with the reason as its description:
// how the layer tells a C caller why it failed.
CFStringRef newReason(const char* reason) noexcept;
CFErrorRef newError(CFIndex code, const char* reason) noexcept;

// Hands the failure to the caller's error out-parameter, releasing an error the body had put there.
void reportFailure(CFErrorRef* error, CFIndex code, const char* reason) noexcept;
void reportFailure(CFStringRef* errorString, CFIndex code, const char* reason) noexcept;

// For a function with an error out-parameter (a CFError, or the older error text): the parameter starts
// out NULL and a failure caught ends up there, in the Cocoa domain under the code given, with the
// exception's text as its description.
template <typename Error, typename Body>
Answer<Body> guarded(std::type_identity_t<Answer<Body>> failure, Error* error, CFIndex code, Body body) noexcept {
    if (error) *error = nullptr;
    try {
        return body();
    } catch (const std::exception& caught) {
        reportFailure(error, code, caught.what());
    } catch (...) {
        reportFailure(error, code, "An unknown exception");
    }
    return failure;
}

}  // namespace corefoundation
