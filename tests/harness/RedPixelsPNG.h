#pragma once
// A picture small enough to write in code: 2×1 red pixels as PNG, in hex, and the bytes that hex text spells.
#include <cstddef>
#include <string>

namespace testfiles {

inline const std::string kRedPixelsPNG =
    "89504e470d0a1a0a0000000d4948445200000002000000010103000000ceecedc900000003504c5445ff000019e209370000000a"
    "4944415408d76360000000020001e221bc330000000049454e44ae426082";

inline std::string bytesOfHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2) bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    return bytes;
}

}  // namespace testfiles
