#pragma once
// The layer's own reader and writer of binary property lists ("bplist00"). The reader checks every offset,
// count and reference against the data before it is followed, so that no input can lead it outside the
// bytes; the writer refuses what the format cannot hold instead of writing it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/corefoundation/PropertyListOutput.h"
#include "platform/objc/Owned.h"

namespace corefoundation {

bool IsBinaryPropertyList(const uint8_t* bytes, std::size_t length);
// The property list as new Foundation objects (mutability 0, 1 or 2 as the platform's options), or nil
// with the reason in error.
objc::Owned ReadBinaryPropertyList(const uint8_t* bytes, std::size_t length, int mutability, std::string& error);
// The list as a binary property list, each object once however often it stands in the list, or false with
// the reason in error (an object of another kind, a key that is no string, a list that holds itself or is
// nested too deeply, a string with an unpaired surrogate, which the reader could not make again).
bool WriteBinaryPropertyList(objc::Id list, PropertyListOutput& bytes, std::string& error);

}  // namespace corefoundation
