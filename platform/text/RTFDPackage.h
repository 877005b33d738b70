#pragma once
#include <string>

#include "platform/objc/Owned.h"

namespace gnustep {

// Styled text read from an RTFD package: a folder (or folder file wrapper) holding the text as TXT.rtf
// and each picture as a file of its own, named in the text.
class RTFDPackage {
public:
    // Reads TXT.rtf through the RTF reader, handing it the package's files: each picture named in the
    // text becomes a text attachment with a file wrapper of that file's contents, and a picture the
    // files lack is left out. A new attributed string the caller owns and (when asked) autoreleased
    // document attributes of the RTFD type; nothing when TXT.rtf is missing or unreadable, or when
    // the text cannot be styled.
    static objc::Owned Read(objc::Id files, objc::Id* documentAttributes);

    // The package's regular files by name, each a new regular file wrapper: a folder on disk, of whose
    // entries a symbolic link (never read through, as a file wrapper keeps it a link) and any other kind
    // (folder, FIFO, device) are left out.
    static objc::Owned Folder(const std::string& path);
    // The same for a folder file wrapper's regular-file children; a regular file wrapper is the text
    // alone.
    static objc::Owned Wrapper(objc::Id wrapper);
};

}  // namespace gnustep
