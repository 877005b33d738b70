#include <string>

#include "platform/gnustep/Additions.h"
#include "platform/gnustep/NativeErrors.h"
#include "platform/gnustep/Replacement.h"
#include "platform/gnustep/URLAdditions.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"

// A Linux name may be any bytes: the layer's NSStrings carry a byte that is no text as its stand-in
// character. Foundation's file roads (reading data, file handles, streams) turn a path into bytes here,
// so that such a path names its own file, as it does on the layer's own roads; and its listings turn names
// into strings here, by the layer's one decoding, so that each listed name leads back to its own file.

namespace gnustep {

namespace {

constexpr objc::NSUInteger kSkipsHiddenFiles = 1 << 2;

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

// -[NSFileManager stringWithFileSystemRepresentation:length:], through which every listing and directory
// enumerator of Foundation makes its names: a name of any bytes becomes a string, each stray byte as the
// character standing for it and a name's own U+EF80-U+EFFF kept as its three bytes (Foundation's own decoding
// leaves a name that is no UTF-8 out and makes those three bytes the stand-in for another file's byte).
objc::Id stringWithFileSystemRepresentation(objc::Id, objc::Sel, const char* bytes, objc::NSUInteger length) noexcept {
    return guarded<objc::Id>("-[NSFileManager stringWithFileSystemRepresentation:length:]", nullptr, [&] {
        return bytes ? AutoreleasedString(std::string(bytes, length)) : nullptr;
    });
}

// -[NSFileManager subpathsOfDirectoryAtPath:error:], which Foundation lacks: the paths below the folder as
// subpathsAtPath: lists them, or nil and the error of reading the folder itself.
objc::Id subpathsOfDirectory(objc::Id self, objc::Sel, objc::Id path, objc::Id* error) noexcept {
    return guarded<objc::Id>("-[NSFileManager subpathsOfDirectoryAtPath:error:]", nullptr, [&]() -> objc::Id {
        if (!objc::send<objc::Id>(self, "contentsOfDirectoryAtPath:error:", path, error)) return nullptr;
        return objc::send<objc::Id>(self, "subpathsAtPath:", path);
    });
}

bool isHiddenItem(objc::Id url) {
    objc::Id hidden = nullptr;
    objc::send<objc::BOOL>(url, "getResourceValue:forKey:error:", &hidden, Constant("NSURLIsHiddenKey"),
                           static_cast<objc::Id*>(nullptr));
    return hidden && (objc::send<objc::BOOL>(hidden, "boolValue") & 1);
}

// -[NSFileManager contentsOfDirectoryAtURL:includingPropertiesForKeys:options:error:]: the folder's items as
// file URLs inside it (Foundation's are of the bare names, so in the current folder), by the path listing's
// road; hidden items are left out when asked, as their resource value tells. Nothing is fetched ahead for
// the keys: each value is read when asked for.
objc::Id contentsOfDirectoryAtURL(objc::Id self, objc::Sel, objc::Id url, objc::Id, objc::NSUInteger options,
                                  objc::Id* error) noexcept {
    return guarded<objc::Id>("-[NSFileManager contentsOfDirectoryAtURL:…]", nullptr, [&]() -> objc::Id {
        const std::string folder = FilePath(url);
        if (folder.empty()) {
            if (error) *error = FileError(kFileReadUnsupportedScheme, "", "The URL names no file");
            return nullptr;
        }
        objc::Id names =
            objc::send<objc::Id>(self, "contentsOfDirectoryAtPath:error:", AutoreleasedString(folder), error);
        if (!names) return nullptr;
        objc::Id urls = objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "array");
        const auto count = objc::send<objc::NSUInteger>(names, "count");
        for (objc::NSUInteger i = 0; i < count; ++i) {
            const std::string name = objc::toUTF8(objc::send<objc::Id>(names, "objectAtIndex:", i));
            objc::Id item = objc::send<objc::Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:",
                                                 AutoreleasedString((folder == "/" ? "" : folder) + "/" + name));
            if (!(options & kSkipsHiddenFiles) || !isHiddenItem(item)) objc::send(urls, "addObject:", item);
        }
        return urls;
    });
}

}  // namespace

void AddFileManagerMethods() {
    // No message has reached NSFileManager when the library loads: its own entries are replaced.
    objc::ClassRef manager = objc::lookUpClass("NSFileManager");
    originalRepresentation = replaceBeforeFirstUse(manager, "fileSystemRepresentationWithPath:",
                                                   objc::function_cast<objc::Imp>(&fileSystemRepresentation));
    replaceBeforeFirstUse(manager, "stringWithFileSystemRepresentation:length:",
                          objc::function_cast<objc::Imp>(&stringWithFileSystemRepresentation));
    replaceBeforeFirstUse(manager, "contentsOfDirectoryAtURL:includingPropertiesForKeys:options:error:",
                          objc::function_cast<objc::Imp>(&contentsOfDirectoryAtURL));
    add(manager, "subpathsOfDirectoryAtPath:error:", objc::function_cast<objc::Imp>(&subpathsOfDirectory),
        "@32@0:8@16^@24");
}

}  // namespace gnustep
