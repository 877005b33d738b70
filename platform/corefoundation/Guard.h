#pragma once
// The boundary of the layer's C interface: the one guard every C layer uses, and how this layer tells a C
// caller why it failed.
#include <exception>

#include "platform/corefoundation/CFBase.h"
#include "platform/framework/Guarded.h"

namespace corefoundation {

using framework::Answer;
using framework::guarded;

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
