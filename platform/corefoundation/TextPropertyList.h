#pragma once
// The shape of GNUstep's own text format of property lists ("{ key = value; }", "( a, b )"), as its reader
// takes it. GNUstep's reader leaks what it read when bytes follow the list, and reads an empty string where a
// list starts with no item at all, then leaks it the same way: such bytes never reach it.
#include <cstddef>
#include <cstdint>

namespace corefoundation {

// Whether the bytes hold one item of the text format, its brackets, quotes and data closed, with nothing
// after it but white space and comments. What the items hold is left to the reader.
bool HoldsOneTextPropertyList(const uint8_t* bytes, std::size_t length);

}  // namespace corefoundation
