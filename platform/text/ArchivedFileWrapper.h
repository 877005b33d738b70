#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/objc/Owned.h"

namespace gnustep {

// File wrappers in the archive form Foundation's archiver writes them in, which is what serialized RTFD
// data is. Foundation's own unarchiver trusts every length, count and reference it reads; this reader
// checks each against the data before using it, knows only the classes a file wrapper is made of, and
// refuses anything else, so damaged data reads as nothing.
class ArchivedFileWrapper {
public:
    // A new file wrapper the caller owns, or nothing when the data holds no sound archived file wrapper.
    static objc::Owned Read(const uint8_t* bytes, std::size_t size);
};

}  // namespace gnustep
