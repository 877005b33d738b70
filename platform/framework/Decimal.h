#pragma once
#include <cstdint>
#include <string>

namespace framework {

// Numbers in the text that programs write and read (values, files, dates): "." is the decimal point
// whatever the LC_NUMERIC of the process, which a program sets to the user's locale.

// The value with at most `significantDigits` significant digits, as "%.*g" writes it in the C locale; 0
// digits gives the shortest text that reads back as the same double.
std::string DecimalText(double value, int significantDigits = 0);
// The number at the start of the text, as strtod reads it in the C locale (0 where there is none):
// correctly rounded, HUGE_VAL with its sign beyond the double's range.
double DecimalValue(const char* text);
// The same as a float, rounded once from the text.
float DecimalSingle(const char* text);
// The decimal integer at the start of the text, as strtoll reads it in base 10: after white space and
// one sign, as far as digits go; beyond the type's range it holds at the nearer end.
int64_t DecimalInteger(const char* text);
// Whether the text says yes: after white space, one sign and zeros, one of "YyTt" or a digit 1-9.
bool DecimalBoolean(const char* text);

}  // namespace framework
