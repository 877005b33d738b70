/*
 * Writes numbers with std::to_chars, which ignores locales, and reads them through C library
 * functions handed one shared C locale. DecimalBoolean scans the characters itself and needs
 * neither.
 */
#include "platform/framework/Decimal.h"

#include <locale.h>

#include <charconv>
#include <cstring>
#include <stdlib.h>

namespace framework {

namespace {

// Made once and kept for the run: the _l readers read by it without touching any thread's locale.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// The test for the end comes first because strchr also finds the terminating null, and the loop
// would run past the text.
const char* afterSpace(const char* text) {
    while (*text && std::strchr(" \t\n\v\f\r", *text)) ++text;
    return text;
}

}  // namespace

std::string DecimalText(double value, int significantDigits) {
    char text[64];
    auto written = significantDigits > 0
                       ? std::to_chars(text, text + sizeof text, value, std::chars_format::general, significantDigits)
                       : std::to_chars(text, text + sizeof text, value);
    // to_chars adds no terminator, so the returned end pointer sets the length.
    return std::string(text, written.ptr);
}

double DecimalValue(const char* text) { return strtod_l(text, nullptr, cLocale()); }

float DecimalSingle(const char* text) { return strtof_l(text, nullptr, cLocale()); }

int64_t DecimalInteger(const char* text) { return strtoll_l(text, nullptr, 10, cLocale()); }

bool DecimalBoolean(const char* text) {
    text = afterSpace(text);
    if (*text == '+' || *text == '-') ++text;
    while (*text == '0') ++text;
    // "-007" stops at 7 and is true; "0.5" stops at the point and is false.
    return *text && std::strchr("YyTt123456789", *text);
}

}  // namespace framework
