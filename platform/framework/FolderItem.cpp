/*
 * Turns a path text into an item that holds one normalised absolute path, and runs POSIX and
 * Carbon file calls on that path. The constructor sends the text through pathFor, and the path
 * does not change afterwards, not even after a move. Children, numbered items and parents are new
 * items built from a derived path. Two things do change: the last error, set by creating, deleting
 * and moving, and the cached listing, which Count fills and numbered access reads. Other questions
 * go to the file system at each call, so answers can differ from one call to the next.
 */
#include "platform/framework/FolderItem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/carbon/Files.h"
#include "platform/framework/AsciiCase.h"
#include "platform/framework/DesktopLauncher.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/PathText.h"
#include "platform/framework/RenameWithoutReplacing.h"
#include "platform/framework/System.h"
#include "platform/framework/URLPath.h"

namespace framework {

namespace {

// "/a//b/./c/" becomes "/a/b/c"; ".." stays, because only the file system knows where it leads.
std::string normalised(const std::string& absolute) {
    std::string result;
    std::size_t start = 0;
    // The bound includes the size itself: for "/a/" the last round starts at 3, takes an empty
    // component and drops it, and start becomes 4, which ends the loop.
    while (start <= absolute.size()) {
        std::size_t end = absolute.find('/', start);
        if (end == std::string::npos) end = absolute.size();
        std::string component = absolute.substr(start, end - start);
        if (!component.empty() && component != ".") result += "/" + component;
        start = end + 1;
    }
    return result.empty() ? "/" : result;
}

std::string currentFolder() {
    // Given no buffer, getcwd allocates one of the needed length, which must go back through free.
    std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), std::free);
    if (!cwd) throw UnsupportedFormatException("The current folder cannot be read");
    return cwd.get();
}

// "file:///path", "file://localhost/path", "file:/path", or "file:path" from the current folder.
std::string fromURL(const std::string& url) {
    const std::string_view scheme = "file:", local = "localhost";
    if (!AsciiEqualIgnoringCase(std::string_view(url).substr(0, scheme.size()), scheme))
        throw UnsupportedFormatException("Not a file URL: " + String(url));
    std::string_view rest = std::string_view(url).substr(scheme.size());
    // In "//localhost/path" the slash is found at 11, so 9 characters are taken. In "///path" it
    // is found at 2, which leaves an empty authority. Without a further slash the length is huge
    // and substr cuts it to what is there.
    std::string_view authority = rest.substr(0, 2) == "//" ? rest.substr(2, rest.find('/', 2) - 2) : "";
    if (!authority.empty() && !AsciiEqualIgnoringCase(authority, local))
        throw UnsupportedFormatException("Not a local file URL: " + String(url));
    std::optional<std::string> path = URLPath(url);
    if (!path) throw UnsupportedFormatException("The URL names no file (a broken escape or a zero byte): " + String(url));
    return AbsolutePath(*path);
}

std::string pathFor(const String& text, int32_t pathMode) {
    std::string bytes = text.ToUTF8();
    std::string path;
    switch (pathMode) {
        case FolderItem::PathTypeShell:
        case FolderItem::PathTypeNative: path = AbsolutePath(bytes); break;
        case FolderItem::PathTypeURL: path = fromURL(bytes); break;
        // PathTypeAbsolute ends here too, like any unknown number.
        default: throw UnsupportedFormatException("Path mode " + String(std::to_string(pathMode)) + " is not supported");
    }
    // The system calls take the path as a C string and would stop at a zero byte, acting on a
    // different, shorter path.
    if (path.find('\0') != std::string::npos) throw UnsupportedFormatException("A path cannot hold a zero byte");
    return path;
}

std::string joined(const std::string& folder, const std::string& name) {
    // The root already ends in a slash; without the special case its children would begin with
    // "//".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder; any failure counts as no
    // folder.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isLink(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool exists(const std::string& path) {
    struct stat info {};
    // lstat looks at the item itself, so a link whose target is gone still exists.
    return lstat(path.c_str(), &info) == 0;
}

// The names in a folder, in byte order.
std::vector<std::string> sortedNames(const std::string& folder) {
    std::vector<std::string> names;
    auto close = [](DIR* handle) { closedir(handle); };
    std::unique_ptr<DIR, decltype(close)> dir(opendir(folder.c_str()), close);
    // A folder that cannot be opened gives the same answer as an empty one.
    if (!dir) return names;
    while (dirent* entry = readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    // readdir promises no order, and the numbering in item depends on a stable one. Byte order
    // puts "B" before "a".
    std::sort(names.begin(), names.end());
    return names;
}

// The item a link points to; a broken link stays itself, so that it can still be handled.
std::string linkTarget(const std::string& link) {
    // realpath resolves links anywhere in the path, not just the last one, so the result can lie
    // in a quite different folder.
    std::unique_ptr<char, decltype(&std::free)> target(realpath(link.c_str(), nullptr), std::free);
    return target ? std::string(target.get()) : link;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) throw UnsupportedFormatException("An empty path names no item");
    return normalised(path.front() == '/' ? path : currentFolder() + "/" + path);
}

FolderItem::FolderItem(const String& path, int32_t pathMode) : path_(pathFor(path, pathMode)) {}

bool FolderItem::Exists() const { return exists(path_); }
bool FolderItem::Directory() const { return isFolder(path_); }
bool FolderItem::Alias() const { return isLink(path_); }

int32_t FolderItem::Count() const {
    listing_ = sortedNames(path_);  // none when this is no folder that can be opened
    return static_cast<int32_t>(listing_->size());
}

const std::vector<std::string>& FolderItem::listing() const {
    // Count is called for its side effect of filling the cache.
    if (!listing_) Count();
    return *listing_;
}

Ref<FolderItem> FolderItem::item(int32_t index, bool resolveLinks) const {
    const std::vector<std::string>& names = listing();
    // Numbers start at 1: with three names, 3 reads names[2], while 0 and 4 answer nil.
    if (index < 1 || static_cast<std::size_t>(index) > names.size()) return nullptr;
    std::string path = joined(path_, names[index - 1]);
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return nullptr;  // gone since the folder was listed
    return New<FolderItem>(String(resolveLinks && S_ISLNK(info.st_mode) ? linkTarget(path) : path));
}

Ref<FolderItem> FolderItem::Item(int32_t index) const { return item(index, true); }
Ref<FolderItem> FolderItem::TrueItem(int32_t index) const { return item(index, false); }

Ref<FolderItem> FolderItem::child(const std::string& name, bool resolveLinks) const {
    if (!PathText::IsOneName(name)) return nullptr;
    std::string path = joined(path_, name);
    // A child that is there proves this item a folder: only for a missing one is the folder looked at.
    struct stat info {};
    // One lstat tells both whether the child is there and whether it is a link. A missing child of
    // an existing folder still gives an item, so that it can be created or used as a destination.
    bool there = lstat(path.c_str(), &info) == 0;
    if (!there && !isFolder(path_)) return nullptr;
    return New<FolderItem>(String(resolveLinks && there && S_ISLNK(info.st_mode) ? linkTarget(path) : path));
}

Ref<FolderItem> FolderItem::Child(const String& name) const { return child(name.ToUTF8(), true); }
Ref<FolderItem> FolderItem::TrueChild(const String& name) const { return child(name.ToUTF8(), false); }

Ref<FolderItem> FolderItem::Parent() const {
    if (path_ == "/") return nullptr;
    // Cutting the text is right only for an ordinary last component: "/a/b" is held by "/a", but
    // cutting "/a/b/.." would give "/a/b", which is not its parent.
    if (PathText::LastComponent(path_) != "..") return New<FolderItem>(String(PathText::DeletingLastComponent(path_)));
    // "a/b/.." is a folder above b, wherever b's link leads: the folder that holds it is "a/b/../..", and the
    // root, however it is named, is held by none.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path_.c_str(), nullptr), std::free);
    return resolved && std::string(resolved.get()) == "/" ? nullptr : New<FolderItem>(String(path_ + "/.."));
}

String FolderItem::Name() const { return String(PathText::LastComponent(path_)); }

String FolderItem::NativePath() const { return String(path_); }

String FolderItem::URLPath() const {
    // The root is left out because its path already ends in a slash.
    bool slash = path_ != "/" && isFolder(path_);
    return String("file://" + URLEscapedPath(path_) + (slash ? "/" : ""));
}

// Maps an errno to the framework's codes. ENOENT alone is ambiguous, so the caller says which side
// it concerns. Unmapped numbers are negated and so cannot collide with the positive codes:
// ENOTEMPTY, 39 on Linux, is reported as -39.
void FolderItem::setError(int errorNumber, bool destinationMissing) {
    switch (errorNumber) {
        case 0: lastError_ = NoError; break;
        case ENOENT: lastError_ = destinationMissing ? DestDoesNotExistError : FileNotFound; break;
        case EACCES:
        case EPERM:
        case EROFS: lastError_ = AccessDenied; break;
        case ENOMEM: lastError_ = NotEnoughMemory; break;
        case EBUSY:
        case ETXTBSY: lastError_ = FileInUse; break;
        case ENAMETOOLONG:
        case EINVAL: lastError_ = InvalidName; break;
        default: lastError_ = -errorNumber;
    }
}

// errno means something only after a failure, so success passes 0 explicitly. The process's umask
// narrows the 0777.
void FolderItem::CreateAsFolder() { setError(mkdir(path_.c_str(), 0777) == 0 ? 0 : errno); }

void FolderItem::Delete() {
    // isFolder follows links, so the second test is needed: a link to a folder must go through
    // unlink, which removes the link and leaves its target alone.
    bool folder = isFolder(path_) && !isLink(path_);
    setError((folder ? rmdir(path_.c_str()) : unlink(path_.c_str())) == 0 ? 0 : errno);
}

void FolderItem::MoveFileTo(const Ref<FolderItem>& destination) {
    if (!destination) throw NilObjectException("No destination to move " + NativePath() + " to");
    // The source is checked first so that an ENOENT from the rename can be reported as a missing
    // destination.
    if (!exists(path_)) return setError(ENOENT);
    // Moving "/a/x" to the existing folder "/b" gives "/b/x"; if "/b" is not a folder, the target
    // is "/b" itself.
    std::string target = destination->Directory() ? joined(destination->path_, Name().ToUTF8()) : destination->path_;
    // Never replace what is at the destination: a move must not lose a file.
    setError(RenameWithoutReplacing(path_, target), /*destinationMissing=*/true);
}

void FolderItem::Launch(bool) const {
    // The desktop decides whether the opened application comes to the front.
    OpenWithDesktopApplication(path_);
}

int16_t FolderItem::MacVRefNum() const {
    auto makeRef = System::BindFunction<decltype(FSPathMakeRefWithOptions)>("FSPathMakeRefWithOptions", "Carbon.framework");
    auto catalogInfo = System::BindFunction<decltype(FSGetCatalogInfo)>("FSGetCatalogInfo", "Carbon.framework");
    FSRef ref{};
    std::string path = path_;
    // Climbs until a reference can be made: a missing "/a/b/c" is tried as "/a/b", then "/a", then
    // "/". The option keeps a link from being followed, so the link's own volume counts.
    while (makeRef(reinterpret_cast<const UInt8*>(path.c_str()), kFSPathMakeRefDoNotFollowLeafSymlink, &ref, nullptr) != noErr) {
        if (path == "/") return 0;
        path = PathText::DeletingLastComponent(path);
    }
    FSCatalogInfo info{};
    // Only the volume field is asked for; the rest of info stays zero and must not be read.
    return catalogInfo(&ref, kFSCatInfoVolume, &info, nullptr, nullptr, nullptr) == noErr ? info.volume : 0;
}

Ref<FolderItem> FolderItem::CreateFromMacFSRef(const Ref<MemoryBlock>& fsRef) {
    // The size check must come before the copy, which reads a full reference from the block.
    if (!fsRef || fsRef->Size() < sizeof(FSRef)) return nullptr;
    auto makePath = System::BindFunction<decltype(FSRefMakePath)>("FSRefMakePath", "Carbon.framework");
    FSRef ref{};
    std::memcpy(ref.hidden, fsRef->Data(), sizeof ref.hidden);
    // A path has no length limit here: grow the buffer until it fits.
    for (std::vector<UInt8> path(4096); path.size() <= (1u << 24); path.resize(path.size() * 16)) {
        OSStatus result = makePath(&ref, path.data(), static_cast<UInt32>(path.size()));
        if (result == noErr) return New<FolderItem>(String(reinterpret_cast<const char*>(path.data())));
        if (result != paramErr) return nullptr;
    }
    return nullptr;
}

Ref<FolderItem> GetFolderItem(const String& path, int32_t pathMode) {
    Ref<FolderItem> item;
    try {
        item = New<FolderItem>(path, pathMode);
    } catch (const UnsupportedFormatException&) {
        return nullptr;
    }
    Ref<FolderItem> parent = item->Parent();
    // The item itself may be missing, but its parent must be a folder: "/a/new" is answered when
    // "/a" is one. The root has no parent and passes.
    return !parent || parent->Directory() ? item : nullptr;
}

}  // namespace framework
