#include <cstring>
#include <string>
#include <utility>

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/AutoreleasePool.h"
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

// A C string that lives as long as the current pool.
const char* autoreleasedCString(std::string bytes) {
    bytes += '\0';
    return BytesOf(AutoreleasedData(bytes)).data();
}

// -[NSFileManager fileSystemRepresentationWithPath:]: Foundation's UTF-8 with each stand-in turned back
// into its byte. What Foundation refuses (a lone surrogate) it still answers NULL for, and so for a path
// holding a NUL, which Foundation would cut there into the path of another file.
const char* fileSystemRepresentation(objc::Id self, objc::Sel selector, objc::Id path) noexcept {
    return guarded<const char*>("-[NSFileManager fileSystemRepresentationWithPath:]", nullptr, [&]() -> const char* {
        if (path && HoldsNUL(path)) return nullptr;
        const char* text = originalRepresentation.call<const char*>(self, selector, path);
        if (!text) return text;
        std::string bytes = objc::strayBytesRestored(text);
        return bytes == text ? text : autoreleasedCString(std::move(bytes));
    });
}

// The bytes and their NUL into the caller's buffer, where they fit; NO for no bytes (a path refused).
objc::BOOL copyInto(const char* bytes, char* buffer, objc::NSUInteger size) {
    const std::size_t length = bytes ? std::strlen(bytes) : 0;
    if (!bytes || !buffer || length >= size) return 0;
    std::memcpy(buffer, bytes, length + 1);
    return 1;
}

// -getFileSystemRepresentation:maxLength: of strings and URLs, through their fileSystemRepresentation.
// GNUstep's string method reads the representation without looking whether there is one, and a path it
// refuses ended the process.
objc::BOOL getRepresentation(objc::Id self, objc::Sel, char* buffer, objc::NSUInteger size) noexcept {
    return guarded<objc::BOOL>("-getFileSystemRepresentation:maxLength:", 0, [&] {
        return copyInto(objc::send<const char*>(self, "fileSystemRepresentation"), buffer, size);
    });
}

Original originalURLRepresentation;

// -[NSURL fileSystemRepresentation], through which Foundation reads a file URL's data: the file's path by
// the layer's one decoding, NULL where it names no file (a NUL among its escapes, which GNUstep's decoding
// cuts the path at). URLs of other schemes stay Foundation's.
const char* urlRepresentation(objc::Id self, objc::Sel selector) noexcept {
    return guarded<const char*>("-[NSURL fileSystemRepresentation]", nullptr, [&]() -> const char* {
        if (!(objc::send<objc::BOOL>(self, "isFileURL") & 1)) return originalURLRepresentation.call<const char*>(self, selector);
        const std::string path = FilePath(self);
        return path.empty() ? nullptr : autoreleasedCString(path);
    });
}

Original originalURLHandle;

// -[NSURL URLHandleUsingCache:], through which Foundation loads a URL's data: a file URL that names no
// file by the layer's decoding (a NUL among its escapes, at which GNUstep's path ends) gets no handle, so
// that no shorter path is read.
objc::Id urlHandle(objc::Id self, objc::Sel selector, objc::BOOL cached) noexcept {
    return guarded<objc::Id>("-[NSURL URLHandleUsingCache:]", nullptr, [&]() -> objc::Id {
        if ((objc::send<objc::BOOL>(self, "isFileURL") & 1) && FilePath(self).empty()) return nullptr;
        return originalURLHandle.call<objc::Id>(self, selector, cached);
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
    // The paths of strings and file URLs into bytes, on every class of their clusters. NSURL's +initialize,
    // which the first lookup of its methods runs, leaves objects to a pool, and at load there is none.
    objc::AutoreleasePool pool;
    replaceInCluster(objc::lookUpClass("NSString"), "getFileSystemRepresentation:maxLength:",
                     objc::function_cast<objc::Imp>(&getRepresentation));
    objc::ClassRef url = objc::lookUpClass("NSURL");
    originalURLRepresentation =
        replaceInCluster(url, "fileSystemRepresentation", objc::function_cast<objc::Imp>(&urlRepresentation));
    replaceInCluster(url, "getFileSystemRepresentation:maxLength:", objc::function_cast<objc::Imp>(&getRepresentation));
    originalURLHandle = replaceInCluster(url, "URLHandleUsingCache:", objc::function_cast<objc::Imp>(&urlHandle));
    add(manager, "subpathsOfDirectoryAtPath:error:", objc::function_cast<objc::Imp>(&subpathsOfDirectory),
        "@32@0:8@16^@24");
}

}  // namespace gnustep
