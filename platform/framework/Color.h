#pragma once
#include <cstdint>

namespace framework {

// The framework's colour value: red, green, blue and alpha (0 opaque, 255 transparent).
struct Color {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t Alpha = 0;

    static Color RGB(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 0) { return {red, green, blue, alpha}; }
    uint32_t Packed() const { return (uint32_t{Alpha} << 24) | (uint32_t{Red} << 16) | (uint32_t{Green} << 8) | Blue; }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace framework
