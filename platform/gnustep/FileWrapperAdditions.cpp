#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <set>
#include <vector>
#include <string>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/RegularFile.h"
#include "platform/gnustep/Additions.h"
#include "platform/gnustep/Replacement.h"
#include "platform/gnustep/NativeErrors.h"
#include "platform/gnustep/URLAdditions.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

// GNUstep's file wrappers read files, folders and links through -initWithPath:, but their URL members
// are stubs, a write answers YES when nothing was written, and a second child under a taken name
// replaces the first. These methods read, compare and write over POSIX calls.

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

constexpr objc::NSUInteger kWriteAtomic = 1, kWriteUpdatingNames = 2;

Original originalFilename, originalAddFileWrapper;

std::string text(Id string) { return string ? objc::toString(string).ToUTF8() : std::string(); }
bool is(Id wrapper, const char* selector) { return objc::send<objc::BOOL>(wrapper, selector) & 1; }

std::string baseName(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    return trimmed.substr(trimmed.rfind('/') + 1);
}

// Where the link at the path points, as written in it; nothing, with errno set, where it cannot be read.
std::optional<std::string> destinationOf(const std::string& path) {
    std::string target(PATH_MAX, '\0');
    ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    return target;
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* listing = opendir(folder.c_str())) {
        while (dirent* entry = readdir(listing))
            if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, "..")) names.insert(entry->d_name);
        closedir(listing);
    }
    return names;
}

// A FIFO, a socket or a device holds no contents a wrapper could keep: inside a folder it is left out, as
// the package readers leave it out.
bool holdsContents(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode);
}

// Gives up an allocated wrapper that could not be read, keeping why in failure.
Id unread(Id allocated, int& failure, int cause) {
    objc::send(allocated, "release");
    failure = cause ? cause : EIO;
    return nullptr;
}

// Initialises the allocated wrapper with the item at the path, read over POSIX calls so that a name of any
// bytes reaches its file: a link as a link, a folder with a wrapper of each child, a regular file with its
// bytes. Nil, with the errno in failure, for an item that cannot be read or is of another kind (a FIFO or
// a device, whose read could block or never end).
Id readItem(Id allocated, const std::string& path, int& failure) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return unread(allocated, failure, errno);
    if (S_ISLNK(info.st_mode)) {
        std::optional<std::string> target = destinationOf(path);
        if (!target) return unread(allocated, failure, errno);
        return objc::send<Id>(allocated, "initSymbolicLinkWithDestination:", AutoreleasedString(*target));
    }
    if (S_ISDIR(info.st_mode)) {
        if (access(path.c_str(), R_OK | X_OK) != 0) return unread(allocated, failure, errno);
        Id children = objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
        for (const std::string& name : namesIn(path)) {
            if (!holdsContents(path + "/" + name)) continue;
            Id fresh = objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc");
            objc::Owned child(readItem(fresh, path + "/" + name, failure));
            if (!child.get()) return unread(allocated, failure, failure);
            objc::send(child.get(), "setPreferredFilename:", AutoreleasedString(name));
            objc::send(child.get(), "setFilename:", AutoreleasedString(name));
            objc::send(children, "setObject:forKey:", child.get(), AutoreleasedString(name));
        }
        return objc::send<Id>(allocated, "initDirectoryWithFileWrappers:", children);
    }
    framework::RegularFile file(path, framework::RegularFile::Links::Refuse);
    std::optional<std::vector<uint8_t>> bytes = file.ReadAll();
    if (!bytes) return unread(allocated, failure, file.Error());
    Id data = AutoreleasedData({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    return objc::send<Id>(allocated, "initRegularFileWithContents:", data);
}

// Takes file URLs only: a URL of another scheme, or one whose path names no file, reads as a missing item.
Id initWithURL(Id self, Sel, Id url, objc::NSUInteger, Id* error) {
    return guarded<Id>("-[NSFileWrapper initWithURL:options:error:]", nullptr, [&]() -> Id {
        std::string path = FilePath(url);
        int failure = 0;
        Id read = path.empty() ? unread(self, failure, ENOENT) : readItem(self, path, failure);
        if (!read) {
            if (error) *error = ErrnoError(kFileReadUnknown, path, "Cannot read", failure);
            return nullptr;
        }
        objc::send(read, "setPreferredFilename:", AutoreleasedString(baseName(path)));
        objc::send(read, "setFilename:", AutoreleasedString(baseName(path)));
        return read;
    });
}

// Reading again takes over what a fresh wrapper of the item read; the fresh one leaves with the old state.
void swapIvar(Id a, Id b, const char* name) {
    Ivar ivar = class_getInstanceVariable(objc::lookUpClass("NSFileWrapper"), name);
    if (!ivar) return;
    auto* left = reinterpret_cast<char*>(a) + ivar_getOffset(ivar);
    auto* right = reinterpret_cast<char*>(b) + ivar_getOffset(ivar);
    char held[sizeof(void*)];
    std::memcpy(held, left, sizeof held);
    std::memcpy(left, right, sizeof held);
    std::memcpy(right, held, sizeof held);
}

objc::BOOL readFromURL(Id self, Sel, Id url, objc::NSUInteger options, Id* error) {
    return guarded<objc::BOOL>("-[NSFileWrapper readFromURL:options:error:]", 0, [&]() -> objc::BOOL {
        Id allocated = objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc");
        objc::Owned fresh(objc::send<Id>(allocated, "initWithURL:options:error:", url, options, error));
        if (!fresh.get()) return 0;
        for (const char* name : {"_wrapperType", "_wrapperData", "_fileAttributes", "_filename"})
            swapIvar(self, fresh.get(), name);
        return 1;
    });
}

std::string dataBytes(Id data) {
    auto* bytes = static_cast<const char*>(objc::send<const void*>(data, "bytes"));
    auto length = objc::send<objc::NSUInteger>(data, "length");
    return bytes ? std::string(bytes, length) : std::string();
}

// The wrapper holds what is on disk: the same kind of item, the same bytes, link target or children.
bool matches(Id wrapper, const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    if (is(wrapper, "isSymbolicLink")) {
        std::optional<std::string> target = S_ISLNK(info.st_mode) ? destinationOf(path) : std::nullopt;
        return target && *target == text(objc::send<Id>(wrapper, "symbolicLinkDestination"));
    }
    if (is(wrapper, "isRegularFile")) {
        const auto bytes = S_ISREG(info.st_mode) ? framework::RegularFile::Read(path) : std::nullopt;
        return bytes && std::string(bytes->begin(), bytes->end()) == dataBytes(objc::send<Id>(wrapper, "regularFileContents"));
    }
    if (!S_ISDIR(info.st_mode)) return false;
    Id children = objc::send<Id>(wrapper, "fileWrappers");
    Id keys = objc::send<Id>(children, "allKeys");
    auto count = objc::send<objc::NSUInteger>(keys, "count");
    std::set<std::string> names = namesIn(path);
    if (names.size() != count) return false;
    for (objc::NSUInteger i = 0; i < count; ++i) {
        Id key = objc::send<Id>(keys, "objectAtIndex:", i);
        if (!names.count(text(key)) || !matches(objc::send<Id>(children, "objectForKey:", key), path + "/" + text(key)))
            return false;
    }
    return true;
}

objc::BOOL matchesContentsOfURL(Id self, Sel, Id url) {
    return guarded<objc::BOOL>("-[NSFileWrapper matchesContentsOfURL:]", 0,
                               [&]() -> objc::BOOL { return matches(self, FilePath(url)) ? 1 : 0; });
}

// The item's name, where GNUstep keeps the whole path it was read from.
Id filename(Id self, Sel selector) {
    return guarded<Id>("-[NSFileWrapper filename]", nullptr, [&]() -> Id {
        Id whole = originalFilename.call<Id>(self, selector);
        return whole ? AutoreleasedString(baseName(text(whole))) : nullptr;
    });
}

// A name of the children not yet taken: "x.txt", then "x 2.txt", "x 3.txt" …
std::string freeKey(Id children, const std::string& wanted) {
    std::string stem = wanted, extension;
    if (std::size_t dot = wanted.rfind('.'); dot != std::string::npos && dot > 0) {
        stem = wanted.substr(0, dot);
        extension = wanted.substr(dot);
    }
    std::string key = wanted;
    for (int n = 2; objc::send<Id>(children, "objectForKey:", AutoreleasedString(key)); ++n)
        key = stem + " " + std::to_string(n) + extension;
    return key;
}

Id addFileWrapper(Id self, Sel selector, Id child) {
    return guarded<Id>("-[NSFileWrapper addFileWrapper:]", nullptr, [&]() -> Id {
        Id children = objc::send<Id>(self, "fileWrappers");
        std::string wanted = text(objc::send<Id>(child, "preferredFilename"));
        if (wanted.empty()) wanted = text(objc::send<Id>(child, "filename"));
        if (!children || wanted.empty())
            return originalAddFileWrapper.call<Id>(self, selector, child);
        Id key = AutoreleasedString(freeKey(children, wanted));
        objc::send(children, "setObject:forKey:", child, key);
        return key;
    });
}

Id addRegularFile(Id self, Sel, Id contents, Id preferredFilename) {
    return guarded<Id>("-[NSFileWrapper addRegularFileWithContents:preferredFilename:]", nullptr, [&]() -> Id {
        Id allocated = objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc");
        objc::Owned child(objc::send<Id>(allocated, "initRegularFileWithContents:", contents));
        objc::send(child.get(), "setPreferredFilename:", preferredFilename);
        return objc::send<Id>(self, "addFileWrapper:", child.get());
    });
}

// Calls each item by the name it was written under.
void nameItems(Id wrapper, const std::string& path) {
    objc::send(wrapper, "setFilename:", AutoreleasedString(baseName(path)));
    if (!is(wrapper, "isDirectory")) return;
    Id children = objc::send<Id>(wrapper, "fileWrappers");
    Id keys = objc::send<Id>(children, "allKeys");
    auto count = objc::send<objc::NSUInteger>(keys, "count");
    for (objc::NSUInteger i = 0; i < count; ++i) {
        Id key = objc::send<Id>(keys, "objectAtIndex:", i);
        nameItems(objc::send<Id>(children, "objectForKey:", key), path + "/" + text(key));
    }
}

// Writes the wrapper's item at the path: a file's bytes, a link, or a folder with each child under its
// key. Answers 0, or the errno of the first failure.
int writeItem(Id wrapper, const std::string& path) {
    if (is(wrapper, "isSymbolicLink")) {
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) unlink(path.c_str());
        if (symlink(text(objc::send<Id>(wrapper, "symbolicLinkDestination")).c_str(), path.c_str()) != 0) return errno;
    } else if (is(wrapper, "isRegularFile")) {
        std::string bytes = dataBytes(objc::send<Id>(wrapper, "regularFileContents"));
        int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (file < 0) return errno;
        ssize_t written = write(file, bytes.data(), bytes.size());
        int failure = written == static_cast<ssize_t>(bytes.size()) ? 0 : (written < 0 ? errno : EIO);
        if (close(file) != 0 && !failure) failure = errno;
        if (failure) return failure;
    } else {
        if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return errno;
        Id children = objc::send<Id>(wrapper, "fileWrappers");
        Id keys = objc::send<Id>(children, "allKeys");
        auto count = objc::send<objc::NSUInteger>(keys, "count");
        for (objc::NSUInteger i = 0; i < count; ++i) {
            Id key = objc::send<Id>(keys, "objectAtIndex:", i);
            if (int failure = writeItem(objc::send<Id>(children, "objectForKey:", key), path + "/" + text(key)))
                return failure;
        }
    }
    return 0;
}

// An atomic write goes beside the item first and is renamed over it, so a failure leaves the old item.
bool writeTo(Id self, const std::string& path, bool atomically, bool updateNames, Id* error) {
    int failure = path.empty() ? ENOENT : 0;
    if (!failure && !atomically) failure = writeItem(self, path);
    if (!failure && atomically) {
        std::string pending = path + ".corvane-new";
        failure = writeItem(self, pending);
        if (!failure && std::rename(pending.c_str(), path.c_str()) != 0) failure = errno;
        if (failure) std::remove(pending.c_str());
    }
    if (failure && error) *error = ErrnoError(kFileWriteUnknown, path, "Cannot write", failure);
    if (!failure && updateNames) nameItems(self, path);
    return failure == 0;
}

objc::BOOL writeToFile(Id self, Sel, Id path, objc::BOOL atomically, objc::BOOL updateNames) {
    return guarded<objc::BOOL>("-[NSFileWrapper writeToFile:atomically:updateFilenames:]", 0, [&]() -> objc::BOOL {
        return writeTo(self, text(path), atomically & 1, updateNames & 1, nullptr) ? 1 : 0;
    });
}

objc::BOOL writeToURL(Id self, Sel, Id url, objc::NSUInteger options, Id, Id* error) {
    return guarded<objc::BOOL>("-[NSFileWrapper writeToURL:options:originalContentsURL:error:]", 0, [&]() -> objc::BOOL {
        return writeTo(self, FilePath(url), options & kWriteAtomic, options & kWriteUpdatingNames, error) ? 1 : 0;
    });
}

}  // namespace

void AddFileWrapperMethods() {
    objc::ClassRef wrapper = objc::lookUpClass("NSFileWrapper");
    auto put = [wrapper](const char* selector, auto function, const char* types) {
        return gnustep::put(wrapper, selector, objc::function_cast<objc::Imp>(function), types);
    };
    put("initWithURL:options:error:", &initWithURL, "@40@0:8@16Q24^@32");
    put("readFromURL:options:error:", &readFromURL, "C40@0:8@16Q24^@32");
    put("matchesContentsOfURL:", &matchesContentsOfURL, "C24@0:8@16");
    originalFilename = put("filename", &filename, "@16@0:8");
    originalAddFileWrapper = put("addFileWrapper:", &addFileWrapper, "@24@0:8@16");
    put("addRegularFileWithContents:preferredFilename:", &addRegularFile, "@32@0:8@16@24");
    put("writeToFile:atomically:updateFilenames:", &writeToFile, "C32@0:8@16C24C28");
    put("writeToURL:options:originalContentsURL:error:", &writeToURL, "C48@0:8@16Q24@32^@40");
}

}  // namespace gnustep
