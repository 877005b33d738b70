/*
 * Changes and compares case by plain range checks, so digits, punctuation and the bytes of
 * multi-byte UTF-8 characters pass through unchanged.
 */
#include "platform/framework/AsciiCase.h"

#include <algorithm>

namespace framework {

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

char AsciiLower(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiLowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
    return lower;
}

bool AsciiEqualIgnoringCase(std::string_view a, std::string_view b) {
    // Lengths must match too: "http" does not equal "HTTPS".
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace framework
