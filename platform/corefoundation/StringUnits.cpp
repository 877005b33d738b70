/*
 * Fetches a string's units on a cache miss and keeps up to 24 of them in the slot.
 */
#include "platform/corefoundation/StringUnits.h"

#include <algorithm>

#include "platform/corefoundation/Objects.h"
#include "platform/objc/NativeStrings.h"

namespace corefoundation {

std::u16string_view StringUnits::fetch(CFTypeRef string, Slot& slot) {
    objc::charactersOf(toId(string), units_);
    // A longer string leaves the slot's earlier entry intact.
    if (units_.size() > kLongestKept) return units_;
    std::copy(units_.begin(), units_.end(), slot.units.begin());
    slot.string = string;
    slot.length = units_.size();
    return {slot.units.data(), slot.length};
}

}  // namespace corefoundation
