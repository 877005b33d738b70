#pragma once
// GNUstep's own text format of property lists ("{ key = value; }", "( a, b )"), as its reader takes it. That
// reader leaks what it read when bytes follow the list, and the dictionary it reads when one of its keys
// fails: such bytes never reach it.
#include <cstddef>
#include <cstdint>

namespace corefoundation {

// Whether the bytes hold one item of the text format, every item in it whole as the reader takes it (strings
// in UTF-8, data of whole bytes, GNUstep's typed values), with nothing after it but white space and comments.
bool HoldsOneTextPropertyList(const uint8_t* bytes, std::size_t length);

}  // namespace corefoundation
