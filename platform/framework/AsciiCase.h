#pragma once
#include <string>
#include <string_view>

namespace framework {

// Letter case of identifiers (URL schemes, charset names, file extensions, keys), A-Z against a-z alone:
// the C library's case functions follow the locale, and under Turkish rules 'I' does not lower to 'i'.
char AsciiLower(char c);
char AsciiUpper(char c);
bool IsAsciiUpper(char c);
std::string AsciiLowercase(std::string_view text);
bool AsciiEqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace framework
