#pragma once
#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

namespace framework {

// One past the integer type's largest value, exactly: the largest value itself rounds up to it as a
// double for the 64-bit types, so a range test against it would let that power of two through.
template <std::integral T>
constexpr double kIntegerEnd = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;

// Whether the real number's whole part is a value of the integer type.
template <std::integral T>
bool FitsInteger(double value) {
    double whole = std::trunc(value);
    return whole >= static_cast<double>(std::numeric_limits<T>::min()) && whole < kIntegerEnd<T>;
}

// The real number as the integer type, its fraction dropped. Beyond the type's range it saturates at the
// nearer end and NaN gives 0: no conversion is left undefined.
template <std::integral T>
T SaturatedInteger(double value) {
    if (std::isnan(value)) return 0;
    if (FitsInteger<T>(value)) return static_cast<T>(value);
    return value < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

// An integer narrowed to a smaller integer type, held at the type's nearer end where it does not fit.
template <std::integral T, std::integral From>
T SaturatedInteger(From value) {
    if (std::cmp_less(value, std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (std::cmp_greater(value, std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

}  // namespace framework
