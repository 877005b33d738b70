#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/PathText.h"
#include "platform/framework/RegularFile.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/FreshName.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/ReplacedPermissions.h"
#include "platform/gnustep/foundation/URLAdditions.h"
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
constexpr objc::NSInteger kFileWriteInvalidFileName = 514;  // Foundation's code for a name it cannot write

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

// A descriptor that closes itself on every exit path.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// The items of the open folder, "." and ".." left out. The copy shares the folder's reading place with
// it: an earlier listing left that at the end.
std::vector<std::string> entriesOf(int folder) {
    std::vector<std::string> names;
    int copy = dup(folder);
    DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!listing) {
        if (copy >= 0) close(copy);
        return names;
    }
    rewinddir(listing);
    while (dirent* entry = readdir(listing))
        if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, "..")) names.emplace_back(entry->d_name);
    closedir(listing);
    return names;
}

// A FIFO, a socket or a device holds no contents a wrapper could keep: inside a folder it is left out, as
// the package readers leave it out.
bool holdsContents(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode);
}

// The names in the folder of the items a wrapper of it keeps.
std::set<std::string> namesIn(const std::string& folder) {
    Descriptor opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::set<std::string> names;
    if (opened.get() >= 0)
        for (std::string& name : entriesOf(opened.get()))
            if (holdsContents(folder + "/" + name)) names.insert(std::move(name));
    return names;
}

// Gives up an allocated wrapper that could not be read, keeping why in failure.
Id unread(Id allocated, int& failure, int cause) {
    objc::send(allocated, "release");
    failure = cause ? cause : EIO;
    return nullptr;
}

constexpr const char* kPermissionsKey = "NSFilePosixPermissions";

// A wrapper carries the permission bits of the file or folder it read, as its file attributes.
Id carryingPermissions(Id wrapper, const struct stat& info) {
    Id mode = objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithUnsignedLong:",
                             static_cast<unsigned long>(info.st_mode & 07777));
    objc::send(wrapper, "setFileAttributes:",
               objc::send<Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", mode,
                              AutoreleasedString(kPermissionsKey)));
    return wrapper;
}

// The permission bits the wrapper carries, if any.
std::optional<unsigned> carriedPermissions(Id wrapper) {
    Id attributes = objc::send<Id>(wrapper, "fileAttributes");
    Id mode = attributes ? objc::send<Id>(attributes, "objectForKey:", AutoreleasedString(kPermissionsKey)) : nullptr;
    if (!mode) return std::nullopt;
    return static_cast<unsigned>(objc::send<unsigned long>(mode, "unsignedLongValue") & 07777);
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
            Id fresh = objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc");
            objc::Owned child(readItem(fresh, path + "/" + name, failure));
            if (!child.get()) return unread(allocated, failure, failure);
            objc::send(child.get(), "setPreferredFilename:", AutoreleasedString(name));
            objc::send(child.get(), "setFilename:", AutoreleasedString(name));
            objc::send(children, "setObject:forKey:", child.get(), AutoreleasedString(name));
        }
        Id read = objc::send<Id>(allocated, "initDirectoryWithFileWrappers:", children);
        return read ? carryingPermissions(read, info) : nullptr;
    }
    framework::RegularFile file(path, framework::RegularFile::Links::Refuse);
    std::optional<std::vector<uint8_t>> bytes = file.ReadAll();
    if (!bytes) return unread(allocated, failure, file.Error());
    Id data = AutoreleasedData({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    Id read = objc::send<Id>(allocated, "initRegularFileWithContents:", data);
    return read ? carryingPermissions(read, info) : nullptr;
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

// The first child key in the tree that is no single name, if any.
std::optional<std::string> walkingKey(Id wrapper) {
    if (!is(wrapper, "isDirectory")) return std::nullopt;
    Id children = objc::send<Id>(wrapper, "fileWrappers");
    Id keys = objc::send<Id>(children, "allKeys");
    auto count = objc::send<objc::NSUInteger>(keys, "count");
    for (objc::NSUInteger i = 0; i < count; ++i) {
        Id key = objc::send<Id>(keys, "objectAtIndex:", i);
        if (!framework::PathText::IsOneName(text(key))) return text(key);
        if (auto inner = walkingKey(objc::send<Id>(children, "objectForKey:", key))) return inner;
    }
    return std::nullopt;
}

// How an item is made in its folder: only under a name nothing holds yet (a fresh working item and all
// inside it), or over what is there, which is written into when a folder and replaced when a link.
enum class Making { Fresh, Over };

// Removes the item under the name in the open folder and, for a folder, what it holds; a link is removed
// as a link and never entered. 0 or the errno of the first failure.
int removeTree(int folder, const std::string& name) {
    if (unlinkat(folder, name.c_str(), 0) == 0) return 0;
    if (errno != EISDIR && errno != EPERM) return errno;
    Descriptor inner(openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (inner.get() < 0) return errno;
    int failure = 0;
    for (const std::string& entry : entriesOf(inner.get()))
        if (int removed = removeTree(inner.get(), entry); removed && !failure) failure = removed;
    if (!failure && unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0) failure = errno;
    return failure;
}

int writeItem(Id wrapper, int folder, const std::string& name, Making making, const std::string& replaced);

// A written file or folder takes the permissions of the item it replaces (its mode and access lists),
// or else those the wrapper carries; a new item of a wrapper that carries none keeps those it was made
// with. Set once the contents are in: a folder's mode may forbid writing them, and a write by an
// ordinary user clears a file's set-id bits.
void givePermissions(Id wrapper, int item, const std::string& replaced) {
    if (!replaced.empty() && KeepReplacedPermissions(replaced, item)) return;
    if (auto mode = carriedPermissions(wrapper)) SetModeBits(item, *mode);
}

bool isLinkAt(int folder, const std::string& name) {
    struct stat info {};
    return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

int writeLink(Id wrapper, int folder, const std::string& name, Making making) {
    std::string destination = text(objc::send<Id>(wrapper, "symbolicLinkDestination"));
    if (symlinkat(destination.c_str(), folder, name.c_str()) == 0) return 0;
    int failure = errno;
    if (failure != EEXIST || making == Making::Fresh || !isLinkAt(folder, name)) return failure;
    if (unlinkat(folder, name.c_str(), 0) != 0) return errno;
    return symlinkat(destination.c_str(), folder, name.c_str()) == 0 ? 0 : errno;
}

int writeFile(Id wrapper, int folder, const std::string& name, Making making, const std::string& replaced) {
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (making == Making::Fresh ? O_EXCL : O_TRUNC);
    int opened = openat(folder, name.c_str(), flags, 0666);
    // A link found in the way is replaced by the file, never written through.
    if (opened < 0 && errno == ELOOP && making == Making::Over && unlinkat(folder, name.c_str(), 0) == 0)
        opened = openat(folder, name.c_str(), flags | O_EXCL, 0666);
    if (opened < 0) return errno;
    Descriptor file(opened);
    std::string bytes = dataBytes(objc::send<Id>(wrapper, "regularFileContents"));
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t written = write(file.get(), bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        done += static_cast<std::size_t>(written);
    }
    givePermissions(wrapper, file.get(), replaced);
    return 0;
}

// The folder under the name, made or (over what is there) opened, never through a link.
int openFolder(int folder, const std::string& name, Making making) {
    if (mkdirat(folder, name.c_str(), 0777) != 0 && (errno != EEXIST || making == Making::Fresh)) return -1;
    int opened = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (opened >= 0 || !isLinkAt(folder, name)) return opened;
    if (unlinkat(folder, name.c_str(), 0) != 0 || mkdirat(folder, name.c_str(), 0777) != 0) return -1;
    return openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int writeFolder(Id wrapper, int folder, const std::string& name, Making making, const std::string& replaced) {
    Descriptor inner(openFolder(folder, name, making));
    if (inner.get() < 0) return errno;
    Id children = objc::send<Id>(wrapper, "fileWrappers");
    Id keys = objc::send<Id>(children, "allKeys");
    auto count = objc::send<objc::NSUInteger>(keys, "count");
    for (objc::NSUInteger i = 0; i < count; ++i) {
        Id key = objc::send<Id>(keys, "objectAtIndex:", i);
        const std::string child = replaced.empty() ? "" : replaced + "/" + text(key);
        if (int failure = writeItem(objc::send<Id>(children, "objectForKey:", key), inner.get(), text(key), making, child))
            return failure;
    }
    givePermissions(wrapper, inner.get(), replaced);
    return 0;
}

// Writes the wrapper's item under the name in the open folder: a file's bytes, a link, or a folder with
// each child under its key; replaced is the path of the item it is to replace (empty for none). Answers
// 0, or the errno of the first failure.
int writeItem(Id wrapper, int folder, const std::string& name, Making making, const std::string& replaced) {
    if (is(wrapper, "isSymbolicLink")) return writeLink(wrapper, folder, name, making);
    if (is(wrapper, "isRegularFile")) return writeFile(wrapper, folder, name, making, replaced);
    return writeFolder(wrapper, folder, name, making, replaced);
}

// A folder of this write's own in the folder, under a name no one can foretell and taken only while free,
// open to no one else: the working item is made in it whole.
int makeWorkingFolder(int folder, std::string& working) {
    return MakeUnderFreshName(
        [folder](const std::string& name) { return mkdirat(folder, name.c_str(), 0700) == 0 ? 0 : errno; }, working);
}

// Puts the working folder's item in the target's place whole. The old item, swapped, or moved aside into
// a working folder of its own inside this one (where its name cannot meet the new item's, even on a volume
// that ignores case), goes with it. On failure the target is as it was.
int replaceWith(int folder, int work, const std::string& name) {
    if (renameat2(work, name.c_str(), folder, name.c_str(), RENAME_EXCHANGE) == 0) return 0;
    if (errno != ENOENT && errno != EINVAL) return errno;
    // Nothing to swap with, or a volume that cannot swap: a rename replaces a file, a link or an empty
    // folder; anything else is moved aside first.
    if (renameat(work, name.c_str(), folder, name.c_str()) == 0) return 0;
    if (errno != ENOTEMPTY && errno != EEXIST && errno != EISDIR && errno != ENOTDIR) return errno;
    std::string asideName;
    if (int failure = makeWorkingFolder(work, asideName)) return failure;
    Descriptor aside(openat(work, asideName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (aside.get() < 0) return errno;
    if (renameat(folder, name.c_str(), aside.get(), name.c_str()) != 0) return errno;
    if (renameat(work, name.c_str(), folder, name.c_str()) == 0) return 0;
    int failure = errno;
    renameat(aside.get(), name.c_str(), folder, name.c_str());
    return failure;
}

// Whether any folder inside the working folder under a fresh name (where an old item is set aside) answers
// true for the test, given it open.
bool anyAsideFolder(int work, const std::function<bool(int aside)>& test) {
    for (const std::string& entry : entriesOf(work)) {
        if (!IsFreshName(entry)) continue;
        Descriptor aside(openat(work, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (aside.get() >= 0 && test(aside.get())) return true;
    }
    return false;
}

// The old item a write killed while replacing it had moved aside goes back where the target is missing.
void restoreSetAside(int folder, int work, const std::string& name) {
    struct stat info {};
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return;
    anyAsideFolder(work, [&](int aside) { return renameat(aside, name.c_str(), folder, name.c_str()) == 0; });
}

// Whether the folder under a fresh name is the working folder of a write to the name: it holds the name
// or the folder the old item is set aside in (a fresh name, holding the name or, on a volume that cannot
// swap, nothing yet), and nothing else. Anything else in it makes it someone's own.
bool workingFolderOf(int work, const std::string& name) {
    const std::vector<std::string> entries = entriesOf(work);
    const auto setAside = [&](const std::string& entry) {
        if (!IsFreshName(entry)) return false;
        Descriptor aside(openat(work, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (aside.get() < 0) return false;
        const std::vector<std::string> held = entriesOf(aside.get());
        return held.empty() || (held.size() == 1 && held.front() == name);
    };
    return !entries.empty() && std::all_of(entries.begin(), entries.end(),
                                           [&](const std::string& entry) { return entry == name || setAside(entry); });
}

// Removes the working folders a killed write to the target left beside it: folders of this user under a
// name only the fresh-name maker makes, of a write to the target, that no running write holds locked.
// Anything else there may be someone's own and stays.
void removeLeftWorkingFolders(int folder, const std::string& name) {
    for (const std::string& entry : entriesOf(folder)) {
        if (!IsFreshName(entry)) continue;
        Descriptor work(openat(folder, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (work.get() < 0 || fstat(work.get(), &info) != 0 || info.st_uid != geteuid()) continue;
        if (!workingFolderOf(work.get(), name) || flock(work.get(), LOCK_EX | LOCK_NB) != 0) continue;
        restoreSetAside(folder, work.get(), name);
        removeTree(folder, entry);
    }
}

// Writes the wrapper as the item at the path, never through a link found there. An atomic write is made
// whole apart and then takes the item's place, so a failure leaves the old item; it holds its working
// folder locked, so that a later write tells it from one a killed write left.
int writeAt(Id wrapper, const std::string& path, bool atomically) {
    std::string name = baseName(path);
    if (!framework::PathText::IsOneName(name)) return EINVAL;
    std::string parent = path.substr(0, path.rfind(name));
    Descriptor folder(open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return errno;
    removeLeftWorkingFolders(folder.get(), name);
    if (!atomically) return writeItem(wrapper, folder.get(), name, Making::Over, "");
    std::string working;
    if (int failure = makeWorkingFolder(folder.get(), working)) return failure;
    int failure = 0;
    {
        Descriptor work(openat(folder.get(), working.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        failure = work.get() < 0 || flock(work.get(), LOCK_EX) != 0 ? errno
                                                                   : writeItem(wrapper, work.get(), name, Making::Fresh, path);
        if (!failure) failure = replaceWith(folder.get(), work.get(), name);
    }
    removeTree(folder.get(), working);
    return failure;
}

bool writeTo(Id self, const std::string& path, bool atomically, bool updateNames, Id* error) {
    if (auto key = walkingKey(self)) {
        if (error) *error = FileError(kFileWriteInvalidFileName, path, "A child's name is no single name: " + *key);
        return false;
    }
    int failure = path.empty() ? ENOENT : writeAt(self, path, atomically);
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
