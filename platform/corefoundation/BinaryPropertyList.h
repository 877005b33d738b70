#pragma once
// The layer's own reader of binary property lists ("bplist00"): every offset, count and reference is
// checked against the data before it is followed, so that no input can lead it outside the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/objc/Owned.h"

namespace corefoundation {

bool IsBinaryPropertyList(const uint8_t* bytes, std::size_t length);
// The property list as new Foundation objects (mutability 0, 1 or 2 as the platform's options), or nil
// with the reason in error.
objc::Owned ReadBinaryPropertyList(const uint8_t* bytes, std::size_t length, int mutability, std::string& error);

}  // namespace corefoundation
