#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/objc/Owned.h"

namespace gnustep {

// Styled text read from an RTFD package: a folder (or folder file wrapper) holding the text as TXT.rtf
// and each picture as a file of its own, named in the text.
class RTFDPackage {
public:
    // The bytes of the package's item of that name when it is a regular file; nothing for a missing item
    // or any other kind.
    using Items = std::function<std::optional<std::vector<uint8_t>>(const std::string& name)>;

    // Reads TXT.rtf through the RTF reader (-initWithRTF:documentAttributes:); each picture named in it
    // becomes a text attachment with a file wrapper of that file's contents, and a picture whose file is
    // missing or no regular file is left out. A new attributed string the caller owns and (when asked)
    // autoreleased document attributes of the RTFD type; nothing when TXT.rtf is missing, no regular
    // file or unreadable.
    static objc::Owned Read(const Items& items, objc::Id* documentAttributes);

    // The items of a folder on disk; names that would leave the folder name nothing.
    static Items Folder(const std::string& path);
    // The items of a folder file wrapper; a regular file wrapper is the text alone.
    static Items Wrapper(objc::Id wrapper);
};

}  // namespace gnustep
