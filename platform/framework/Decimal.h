#pragma once
#include <string>

namespace framework {

// Numbers in the text that programs write and read (values, files, dates): "." is the decimal point
// whatever the LC_NUMERIC of the process, which a program sets to the user's locale.

// The value with at most `significantDigits` significant digits, as "%.*g" writes it in the C locale; 0
// digits gives the shortest text that reads back as the same double.
std::string DecimalText(double value, int significantDigits = 0);
// The number at the start of the text, as strtod reads it in the C locale (0 where there is none).
double DecimalValue(const char* text);

}  // namespace framework
