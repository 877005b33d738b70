#pragma once
// The layer's own reader of GNUstep's text format of property lists ("{ key = value; }", "( a, b )",
// "<0a0b>", GNUstep's typed values "<*I12>", "<*R1.5>", "<*BY>", "<*D2001-01-01 00:00:00 +0000>" and
// "<[base64]>"). GNUstep's reader leaks what it read when a later item fails and answers nil with no reason
// for strings and dates it cannot make: this one answers a list or a reason, never both, and gives the
// values GNUstep gives for the texts that reader reads whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/objc/Owned.h"

namespace corefoundation {

// The formats Foundation reports for the text: the plain one, or GNUstep's once a typed value occurs.
constexpr long kTextFormatOpenStep = 1, kTextFormatGNUstep = 1000;

// The one list the bytes hold as new Foundation objects (mutability 0, 1 or 2 as the platform's options;
// keys are never mutable), with its format; or nil with the reason in error.
objc::Owned ReadTextPropertyList(const uint8_t* bytes, std::size_t length, int mutability, long& format,
                                 std::string& error);

// A strings file ("key = value;" entries with no braces, "key;" for an empty value) as a new mutable
// dictionary of strings, or nil with the reason in error.
objc::Owned ReadStringsFile(const uint8_t* bytes, std::size_t length, std::string& error);

}  // namespace corefoundation
