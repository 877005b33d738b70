#pragma once
// The boundary of a layer's C interface. A C caller can catch nothing, so every exported function that does
// more than answer a constant runs its body through this: an exception (Foundation's, raised again by the
// send path, a library's or the layer's own) ends the body, what the body made is given back by its holders
// on the way out, and the caller gets the function's failure value. Nothing is written to standard error:
// the failure value is the function's answer to bad input.
#include <type_traits>

namespace framework {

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

}  // namespace framework
