#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/FreshName.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/ReplacedPermissions.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

// NSData's own file writers take a path's bytes from its UTF-8 and not from Foundation's file-system
// representation, which writes a name of stray bytes to another file. These write over POSIX calls
// instead and take the path's bytes as every other file road does; a path those roads refuse is written
// and read nowhere.

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

constexpr objc::NSUInteger kDataWritingAtomic = 1, kDataWritingWithoutOverwriting = 2;

Original urlWriter, urlWriterWithOptions, fileReader;

// 0, or the errno of the write that failed.
int writeAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Closes the open file after its write, which failed with the errno given or succeeded (0).
int closeWritten(int file, int failure, bool durable) {
    if (!failure && durable && fsync(file) != 0) failure = errno;
    if (close(file) != 0 && !failure) failure = errno;
    return failure;
}

// Writes the bytes to the open file and closes it.
int writeAndClose(int file, std::string_view bytes, bool durable) { return closeWritten(file, writeAll(file, bytes), durable); }

// Written in place, through a link at the name as the platform's plain writes are; a write that must not
// overwrite makes the file itself (no link found there is followed) and takes it away again when the write
// fails. The open never waits: a FIFO with no reader is refused (ENXIO) instead of blocking.
int writeInPlace(const std::string& path, std::string_view bytes, bool overwrite) {
    const int mode = overwrite ? O_TRUNC : O_EXCL;
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | mode, 0666);
    if (file < 0) return errno;
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    int failure = writeAndClose(file, bytes, false);
    if (failure && !overwrite) unlink(path.c_str());
    return failure;
}

// A new working file beside the named one, under a fresh name nothing held (O_EXCL, so no link found
// there is followed), made as any new file is; its path lands in working. The open file, or -1 with errno.
int createWorkingFile(const std::string& path, std::string& working) {
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    int file = -1;
    std::string name;
    int failure = MakeUnderFreshName(
        [&](const std::string& fresh) {
            file = open((folder + fresh).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            return file < 0 ? errno : 0;
        },
        name);
    working = folder + name;
    errno = failure;
    return failure ? -1 : file;
}

// Written beside and renamed over the name, so that a failure leaves the old file whole and a link at the
// name is replaced, its target left alone. The file keeps the permissions of the one it replaces.
int writeAtomically(const std::string& path, std::string_view bytes) {
    if (path.back() == '/') return EISDIR;  // the working file would land inside the folder
    std::string working;
    int file = createWorkingFile(path, working);
    if (file < 0) return errno;
    int failure = writeAll(file, bytes);
    // After the bytes: a write by an ordinary user clears the set-id bits.
    KeepReplacedPermissions(path, file);
    failure = closeWritten(file, failure, true);
    if (!failure && rename(working.c_str(), path.c_str()) != 0) failure = errno;
    if (failure) unlink(working.c_str());
    return failure;
}

// Writes the data at the path's bytes; a failure is kept in error when asked for.
objc::BOOL writeData(Id data, const std::string& path, objc::NSUInteger options, Id* error) {
    std::string_view bytes = BytesOf(data);
    int failure = path.empty() ? ENOENT
                  : (options & kDataWritingWithoutOverwriting) ? writeInPlace(path, bytes, false)
                  : (options & kDataWritingAtomic)             ? writeAtomically(path, bytes)
                                                               : writeInPlace(path, bytes, true);
    if (failure && error) *error = ErrnoError(kFileWriteUnknown, path, "Cannot write", failure);
    return failure ? 0 : 1;
}

// The bytes Foundation's file roads take for the path: empty for nil and for a path they refuse.
std::string bytesOfPath(Id path) {
    const char* bytes = path ? objc::send<const char*>(path, "fileSystemRepresentation") : nullptr;
    return bytes ? bytes : "";
}

bool isFileURL(Id url) { return url && (objc::send<objc::BOOL>(url, "isFileURL") & 1); }

objc::BOOL toFile(Id self, Sel, Id path, objc::BOOL atomically) noexcept {
    return guarded<objc::BOOL>("-[NSData writeToFile:atomically:]", 0, [&] {
        return writeData(self, bytesOfPath(path), atomically & 1 ? kDataWritingAtomic : 0, nullptr);
    });
}

objc::BOOL toFileWithOptions(Id self, Sel, Id path, objc::NSUInteger options, Id* error) noexcept {
    return guarded<objc::BOOL>("-[NSData writeToFile:options:error:]", 0, [&] {
        return writeData(self, bytesOfPath(path), options, error);
    });
}

// URLs of other schemes stay Foundation's.
objc::BOOL toURL(Id self, Sel selector, Id url, objc::BOOL atomically) noexcept {
    return guarded<objc::BOOL>("-[NSData writeToURL:atomically:]", 0, [&]() -> objc::BOOL {
        if (url && !isFileURL(url)) return urlWriter.call<objc::BOOL>(self, selector, url, atomically);
        return writeData(self, FilePath(url), atomically & 1 ? kDataWritingAtomic : 0, nullptr);
    });
}

objc::BOOL toURLWithOptions(Id self, Sel selector, Id url, objc::NSUInteger options, Id* error) noexcept {
    return guarded<objc::BOOL>("-[NSData writeToURL:options:error:]", 0, [&]() -> objc::BOOL {
        if (url && !isFileURL(url)) return urlWriterWithOptions.call<objc::BOOL>(self, selector, url, options, error);
        return writeData(self, FilePath(url), options, error);
    });
}

// -[NSData initWithContentsOfFile:], under the file readers of data, strings and the file manager: a path
// the file roads refuse (one holding a NUL) reads nothing, answered here before GNUstep's reader, which
// would log it.
Id initWithContentsOfFile(Id self, Sel selector, Id path) noexcept {
    bool refused = guarded("-[NSData initWithContentsOfFile:]", true, [&] { return path && bytesOfPath(path).empty(); });
    if (!refused) return fileReader.call<Id>(self, selector, path);
    objc::send(self, "release");
    return nullptr;
}

}  // namespace

void AddDataMethods() {
    // Real data objects are of the cluster's concrete classes (mutable ones too), which must run them as well.
    objc::ClassRef data = objc::lookUpClass("NSData");
    auto replaced = [data](const char* selector, auto function) {
        return replaceInCluster(data, selector, objc::function_cast<objc::Imp>(function));
    };
    replaced("writeToFile:atomically:", &toFile);
    replaced("writeToFile:options:error:", &toFileWithOptions);
    urlWriter = replaced("writeToURL:atomically:", &toURL);
    urlWriterWithOptions = replaced("writeToURL:options:error:", &toURLWithOptions);
    fileReader = replaced("initWithContentsOfFile:", &initWithContentsOfFile);
}

}  // namespace gnustep
