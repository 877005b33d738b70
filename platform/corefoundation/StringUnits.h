#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/corefoundation/CFBase.h"

namespace corefoundation {

// The UTF-16 units of the strings one pass over a list meets, the short ones kept by identity in a small
// cache: a list's dictionaries mostly share their keys (a binary list's reader makes each once), and a string
// met at many places is asked for its units once. The strings must live, unchanged, while the pass runs.
class StringUnits {
public:
    // Valid until the next call.
    std::u16string_view Of(CFTypeRef string) {
        Slot& slot = slots_[slotOf(string)];
        if (slot.string == string) return {slot.units.data(), slot.length};
        return fetch(string, slot);
    }

private:
    static constexpr int kSlotBits = 8;
    static constexpr std::size_t kLongestKept = 24;
    struct Slot {
        CFTypeRef string = nullptr;
        std::size_t length = 0;
        std::array<char16_t, kLongestKept> units;
    };

    static std::size_t slotOf(CFTypeRef string) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(string) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    }
    std::u16string_view fetch(CFTypeRef string, Slot& slot);

    std::array<Slot, std::size_t{1} << kSlotBits> slots_{};
    std::u16string units_;  // of the last string too long to keep
};

}  // namespace corefoundation
