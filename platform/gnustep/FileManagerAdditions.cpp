#include <string>

#include "platform/gnustep/Additions.h"
#include "platform/gnustep/NativeErrors.h"
#include "platform/gnustep/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"

// A Linux name may be any bytes: the layer's NSStrings carry a byte that is no text as its stand-in
// character. Foundation's file roads (reading data, file handles, streams) turn a path into bytes here,
// so that such a path names its own file, as it does on the layer's own roads.

namespace gnustep {

namespace {

Original originalRepresentation;

// -[NSFileManager fileSystemRepresentationWithPath:]: Foundation's UTF-8 with each stand-in turned back
// into its byte. What Foundation refuses (a lone surrogate, a NUL) it still answers NULL for.
const char* fileSystemRepresentation(objc::Id self, objc::Sel selector, objc::Id path) noexcept {
    return guarded<const char*>("-[NSFileManager fileSystemRepresentationWithPath:]", nullptr, [&] {
        const char* text = originalRepresentation.call<const char*>(self, selector, path);
        if (!text) return text;
        std::string bytes = objc::strayBytesRestored(text);
        if (bytes == text) return text;
        bytes += '\0';
        return BytesOf(AutoreleasedData(bytes)).data();
    });
}

}  // namespace

void AddFileManagerMethods() {
    // No message has reached NSFileManager when the library loads: its own entry is replaced.
    originalRepresentation = replaceBeforeFirstUse(objc::lookUpClass("NSFileManager"),
                                                   "fileSystemRepresentationWithPath:",
                                                   objc::function_cast<objc::Imp>(&fileSystemRepresentation));
}

}  // namespace gnustep
