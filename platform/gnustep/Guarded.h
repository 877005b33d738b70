#pragma once
#include <cstdio>
#include <exception>

namespace gnustep {

// Runs the body of a method the runtime calls. Nothing unwinds into the runtime: what is caught is
// written to standard error and the method answers its default.
template <typename R, typename Body>
R guarded(const char* method, R fallback, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& caught) {
        std::fprintf(stderr, "%s: %s\n", method, caught.what());
    } catch (...) {
        std::fprintf(stderr, "%s: an unknown exception\n", method);
    }
    return fallback;
}

}  // namespace gnustep
