#include "platform/framework/Decimal.h"

#include <locale.h>

#include <charconv>
#include <stdlib.h>

namespace framework {

std::string DecimalText(double value, int significantDigits) {
    char text[64];
    auto written = significantDigits > 0
                       ? std::to_chars(text, text + sizeof text, value, std::chars_format::general, significantDigits)
                       : std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

double DecimalValue(const char* text) {
    // Made once and kept for the run: strtod_l reads by it without touching any thread's locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text, nullptr, c);
}

}  // namespace framework
