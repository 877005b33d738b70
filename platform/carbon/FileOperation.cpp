#include "platform/carbon/FileOperation.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/carbon/Errors.h"
#include "platform/framework/RenameWithoutReplacing.h"

namespace carbon {

namespace {

constexpr OSStatus diffVolErr = -1303;
constexpr std::size_t kChunkSize = 1 << 20;  // between cancel checks and progress reports
constexpr std::size_t kHoleBlock = 4096;     // the smallest hole a file of ours gets

// Errors of copy_file_range that only say this pair of files cannot be copied that way.
bool directCopyUnsupported(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF;
}

OSStatus lastError() { return StatusForErrno(errno); }

int64_t nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The names a folder holds; a folder that cannot be listed is a failure, never a folder without names.
OSStatus namesIn(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return lastError();
    for (;;) {
        errno = 0;
        dirent* entry = readdir(dir.get());
        if (!entry) return errno == 0 ? noErr : lastError();
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
}

// A folder the user owns is made writable on the way down, whatever its mode, so that its contents can
// go; one that still cannot go gets its mode back. Answers the first failure's status.
OSStatus removeTree(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? noErr : lastError();
    OSStatus result = noErr;
    bool opened = false;
    if (S_ISDIR(info.st_mode)) {
        opened = info.st_uid == geteuid() && (info.st_mode & S_IRWXU) != S_IRWXU &&
                 chmod(path.c_str(), (info.st_mode | S_IRWXU) & 07777) == 0;
        std::vector<std::string> names;
        result = namesIn(path, names);
        for (const std::string& name : names) {
            OSStatus removal = removeTree(path + "/" + name);
            if (result == noErr) result = removal;
        }
    }
    if (remove(path.c_str()) == 0) return noErr;
    if (result == noErr) result = lastError();
    if (opened) chmod(path.c_str(), info.st_mode & 07777);
    return result;
}

// A volume without extended attributes answers one of these: it takes the item without them.
bool attributesUnsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// As `cp -a`, an attribute the target refuses (a volume without them, a namespace such as security.* an
// ordinary user may not set, or one too large for the room the volume gives an item's attributes) is
// left out: the item itself is what must not be lost.
bool attributeRefused(int error) {
    return attributesUnsupported(error) || error == EPERM || error == ENOSPC || error == E2BIG || error == ERANGE;
}

// As `cp -a`, mode bits the target volume refuses (FAT-like volumes through FUSE answer EPERM for the
// set-id and sticky bits, some for any change) are left out and the item kept: first only those bits,
// then the whole mode.
bool modeRefused(int error) { return error == EPERM || attributesUnsupported(error); }

OSStatus keepMode(const std::function<int(mode_t)>& change, mode_t mode) {
    if (change(mode & 07777) == 0) return noErr;
    if (modeRefused(errno) && (change(mode & 0777) == 0 || modeRefused(errno))) return noErr;
    return lastError();
}

// Reads a list or a value whose size may change between asking for it and reading it.
bool readSized(const std::function<ssize_t(char*, std::size_t)>& read, std::vector<char>& bytes) {
    for (;;) {
        ssize_t size = read(nullptr, 0);
        if (size < 0) return false;
        bytes.resize(static_cast<std::size_t>(size));
        ssize_t got = read(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

// The access lists a new item takes from its folder's default list: a new file the access list, a new
// folder both.
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr const char* kDefaultAccessList = "system.posix_acl_default";

// An inherited access list the source does not have goes, so that the copy gives no one the source kept
// out access to it.
OSStatus dropInheritedAccessList(const std::string& to, const char* name) {
    if (lremovexattr(to.c_str(), name) == 0 || errno == ENODATA || attributesUnsupported(errno)) return noErr;
    return lastError();
}

// Every extended attribute, access control lists included, of the item itself (a link's own), and no
// access list but the source's. Set before the mode, which may forbid writing them, and a folder's after
// its contents, which would otherwise inherit its default list.
OSStatus copyAttributes(const std::string& from, const std::string& to, mode_t mode) {
    std::vector<char> names, value;
    if (!readSized([&](char* list, std::size_t size) { return llistxattr(from.c_str(), list, size); }, names)) {
        if (!attributesUnsupported(errno)) return lastError();
        names.clear();
    }
    bool accessKept = false, defaultKept = false;
    for (const char* name = names.data(); name < names.data() + names.size(); name += std::strlen(name) + 1) {
        if (!readSized([&](char* bytes, std::size_t size) { return lgetxattr(from.c_str(), name, bytes, size); }, value)) {
            if (errno == ENODATA) continue;  // removed since the list was read
            return lastError();
        }
        if (lsetxattr(to.c_str(), name, value.data(), value.size(), 0) == 0) {
            accessKept |= std::strcmp(name, kAccessList) == 0;
            defaultKept |= std::strcmp(name, kDefaultAccessList) == 0;
        } else if (!attributeRefused(errno)) {
            return lastError();
        }
    }
    OSStatus result = S_ISLNK(mode) || accessKept ? noErr : dropInheritedAccessList(to, kAccessList);
    if (result == noErr && S_ISDIR(mode) && !defaultKept) result = dropInheritedAccessList(to, kDefaultAccessList);
    return result;
}

// The next region of data at or after offset within the stated size, as [start, end); {size, size} when
// only a hole is left. Where the volume cannot tell, all that is left is data.
std::pair<off_t, off_t> dataRegion(int fd, off_t offset, off_t size) {
    off_t data = lseek(fd, offset, SEEK_DATA);
    if (data < 0) return errno == ENXIO ? std::pair{size, size} : std::pair{offset, size};
    if (data >= size) return {size, size};
    off_t hole = lseek(fd, data, SEEK_HOLE);
    return {data, hole < 0 || hole > size ? size : hole};
}

bool writeAll(int out, const char* bytes, std::size_t length, off_t at) {
    for (std::size_t done = 0; done < length;) {
        ssize_t put = pwrite(out, bytes + done, length - done, at + static_cast<off_t>(done));
        if (put < 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Writes bytes read from offset at, leaving out every block of zeros (blocks counted from the file's
// start) as a hole; the rest goes in runs.
bool writeLeavingHoles(int out, const char* bytes, std::size_t length, off_t at) {
    std::size_t run = 0;  // where the data not yet written begins
    for (std::size_t block = 0, size = 0; block < length; block += size) {
        const auto intoBlock = static_cast<std::size_t>((at + static_cast<off_t>(block)) % kHoleBlock);
        size = std::min(kHoleBlock - intoBlock, length - block);
        if (bytes[block] != 0 || std::memcmp(bytes + block, bytes + block + 1, size - 1) != 0) continue;
        if (block > run && !writeAll(out, bytes + run, block - run, at + static_cast<off_t>(run))) return false;
        run = block + size;
    }
    return writeAll(out, bytes + run, length - run, at + static_cast<off_t>(run));
}

// At most one chunk of what lies between offset and end.
std::size_t chunkBefore(off_t offset, off_t end) {
    return static_cast<std::size_t>(std::min<off_t>(end - offset, static_cast<off_t>(kChunkSize)));
}

// The next run of pages at or after offset that a ramfs file holds, as [start, end) within size; {size,
// size} when none is left. Every page of ramfs stays in memory, so a page it does not hold is a hole.
// Where the pages cannot be asked for, all that is left is data.
std::pair<off_t, off_t> heldRegion(int fd, off_t offset, off_t size) {
    const auto page = static_cast<off_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> held;
    off_t start = -1;
    for (off_t at = offset / page * page; at < size; at += static_cast<off_t>(kChunkSize)) {
        const std::size_t length = chunkBefore(at, size);
        void* pages = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, at);
        if (pages == MAP_FAILED) return {start < 0 ? offset : start, size};
        held.resize((length + static_cast<std::size_t>(page) - 1) / static_cast<std::size_t>(page));
        const int told = mincore(pages, length, held.data());
        munmap(pages, length);
        if (told != 0) return {start < 0 ? offset : start, size};
        for (std::size_t index = 0; index < held.size(); ++index) {
            const off_t pageAt = at + static_cast<off_t>(index) * page;
            if (start < 0 && (held[index] & 1)) start = std::max(pageAt, offset);
            if (start >= 0 && !(held[index] & 1)) return {start, pageAt};
        }
    }
    return start < 0 ? std::pair{size, size} : std::pair{start, size};
}

// How the data of a file is found, as cp finds it: where the volume tells its holes, by asking; in a file
// that takes fewer blocks than its size needs on a volume that tells none, by reading for runs of zero
// blocks. Reading a ramfs hole fills it with a page of zeros, so there only the pages it holds are read.
enum class HoleSearch { Told, HeldPages, Reading };

HoleSearch holeSearchFor(int fd, const struct stat& info) {
    if (info.st_blocks * 512 >= info.st_size ||
        dataRegion(fd, 0, info.st_size) != std::pair<off_t, off_t>{0, info.st_size})
        return HoleSearch::Told;
    struct statfs volume {};
    return fstatfs(fd, &volume) == 0 && volume.f_type == RAMFS_MAGIC ? HoleSearch::HeldPages : HoleSearch::Reading;
}

// Times are set last: filling a folder or writing a file changes them again.
void keepTimes(const std::string& path, const struct stat& info) {
    struct timespec times[2] = {info.st_atim, info.st_mtim};
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::string parentOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside the target for the copy, whose ".old" sets the replaced item aside; a tree an earlier
// process of the same number could not remove may hold one.
std::string unusedName(const std::string& folder) {
    static std::atomic<unsigned> made{0};
    for (;;) {
        std::string name = folder + "/.corvane-copy-" + std::to_string(getpid()) + "-" + std::to_string(++made);
        struct stat info {};
        if (lstat(name.c_str(), &info) != 0 && lstat((name + ".old").c_str(), &info) != 0) return name;
    }
}

}  // namespace

FileOperation::~FileOperation() {
    cancelled_ = true;
    if (worker_.joinable()) worker_.join();
}

OSStatus FileOperation::Copy(const std::string& source, const std::string& destinationFolder,
                             const std::string& newName, OptionBits options) {
    return start(false, source, destinationFolder, newName, options);
}

OSStatus FileOperation::Move(const std::string& source, const std::string& destinationFolder,
                             const std::string& newName, OptionBits options) {
    return start(true, source, destinationFolder, newName, options);
}

OSStatus FileOperation::start(bool move, const std::string& source, const std::string& destinationFolder,
                              const std::string& newName, OptionBits options) {
    struct stat info {};
    if (started_ || newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string::npos)
        return paramErr;
    if (lstat(source.c_str(), &info) != 0) return lastError();
    if (stat(destinationFolder.c_str(), &info) != 0) return lastError();
    if (!S_ISDIR(info.st_mode)) return dirNFErr;
    std::string target = (destinationFolder == "/" ? "" : destinationFolder) + "/" + newName;
    if (target == source) return dupFNErr;
    if (!(options & Overwrite) && lstat(target.c_str(), &info) == 0) return dupFNErr;
    started_ = true;
    startTime_ = nowMilliseconds();
    worker_ = std::thread(&FileOperation::run, this, move, source, target, options);
    return noErr;
}

void FileOperation::publish(const std::string& current, int64_t bytes, int32_t objects) {
    std::lock_guard lock(mutex_);
    status_.currentItem = current;
    status_.bytesCompleted += bytes;
    status_.objectsCompleted += objects;
    int64_t elapsed = nowMilliseconds() - startTime_;
    status_.throughput = elapsed > 0 ? status_.bytesCompleted * 1000 / elapsed : 0;
}

// A rename moves the whole tree at once: every counted item and byte is done.
void FileOperation::publishAllDone(const std::string& current) {
    Status counted = CurrentStatus();
    publish(current, counted.totalBytes - counted.bytesCompleted,
            std::max(counted.totalObjects - counted.objectsCompleted, 1));
}

void FileOperation::preflight(const std::string& path) {
    struct stat info {};
    if (cancelled_ || lstat(path.c_str(), &info) != 0) return;
    {
        std::lock_guard lock(mutex_);
        status_.totalObjects += 1;
        if (S_ISREG(info.st_mode)) status_.totalBytes += info.st_size;
    }
    std::vector<std::string> names;
    if (S_ISDIR(info.st_mode) && namesIn(path, names) == noErr)  // the copy itself reports what cannot be listed
        for (const std::string& name : names) preflight(path + "/" + name);
}

void FileOperation::run(bool move, std::string source, std::string target, OptionBits options) {
    {
        std::lock_guard lock(mutex_);
        status_.stage = Preflighting;
    }
    if (!(options & SkipPreflight)) preflight(source);
    {
        std::lock_guard lock(mutex_);
        status_.stage = Running;
    }
    OSStatus result = noErr;
    bool moved = false;
    if (move) {
        // Same volume: one rename, never over an item unless asked.
        int renameErrno = (options & Overwrite) ? (rename(source.c_str(), target.c_str()) == 0 ? 0 : errno)
                                                : framework::RenameWithoutReplacing(source, target);
        moved = renameErrno == 0;
        struct stat existing {};
        bool replacing = (options & Overwrite) && lstat(target.c_str(), &existing) == 0;
        if (moved) publishAllDone(target);
        else if (renameErrno == EXDEV) result = (options & DoNotMoveAcrossVolumes) ? diffVolErr : noErr;
        else if (!replacing) result = StatusForErrno(renameErrno);  // a folder over a folder goes the copying way
    }
    if (!moved && result == noErr) {
        // Beside the target first, so that an old item is replaced only by a complete copy.
        std::string temporary = unusedName(parentOf(target));
        result = copyTree(source, temporary, options);
        if (result == noErr && cancelled_) result = userCanceledErr;
        if (result == noErr) result = putInPlace(temporary, target, options);
        if (result != noErr) removeOrLeave(temporary, result);
        if (result == noErr && move) removeOrLeave(source, result);  // the copy is complete: now the original goes
    }
    std::lock_guard lock(mutex_);
    status_.error = result;
    status_.stage = Complete;
}

// The complete copy takes the target's name. Without Overwrite it does so only while the name is still
// free: another program may have made an item there since the start, and that item is never replaced.
OSStatus FileOperation::putInPlace(const std::string& copy, const std::string& target, OptionBits options) {
    if (!(options & Overwrite)) {
        return StatusForErrno(framework::RenameWithoutReplacing(copy, target));
    }
    OSStatus result = noErr;
    std::string aside = copy + ".old";
    bool replacing = rename(target.c_str(), aside.c_str()) == 0;
    if (rename(copy.c_str(), target.c_str()) != 0) {
        result = lastError();
        if (replacing) rename(aside.c_str(), target.c_str());
    } else if (replacing) {
        removeOrLeave(aside, result);
    }
    return result;
}

// A tree that cannot be removed stays where it is, named in the status; its failure becomes the
// operation's when the operation has none of its own.
void FileOperation::removeOrLeave(const std::string& path, OSStatus& result) {
    OSStatus removal = removeTree(path);
    if (removal == noErr) return;
    if (result == noErr) result = removal;
    std::lock_guard lock(mutex_);
    if (status_.leftover.empty()) status_.leftover = path;
}

OSStatus FileOperation::copyFile(const std::string& from, const std::string& to, const struct stat& info) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return lastError();
    std::unique_ptr<int, void (*)(int*)> inHolder(&in, [](int* fd) { close(*fd); });
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) return lastError();
    std::unique_ptr<int, void (*)(int*)> outHolder(&out, [](int* fd) { close(*fd); });
    OSStatus result = copyContents(from, in, out, info);
    if (result == noErr) result = copyAttributes(from, to, info.st_mode);
    if (result != noErr) return result;
    result = keepMode([out](mode_t mode) { return fchmod(out, mode); }, info.st_mode);
    if (result != noErr) return result;
    struct timespec times[2] = {info.st_atim, info.st_mtim};
    futimens(out, times);
    return close(*outHolder.release()) == 0 ? noErr : lastError();
}

// Only the data of the stated size is copied and the holes stay holes, as `cp -a` keeps them: a copy
// within one volume without shared blocks would write them out as zeros, and one onto a smaller volume
// may not fit. A trailing hole is only the size; what a file holds beyond its stated size (a /proc
// file states none) is read to the end of the file. Holes count as done in the progress.
OSStatus FileOperation::copyContents(const std::string& from, int in, int out, const struct stat& info) {
    const off_t size = info.st_size;
    const HoleSearch search = holeSearchFor(in, info);
    const bool readForHoles = search != HoleSearch::Told;
    off_t offset = 0, written = 0;
    while (offset < size) {
        auto [data, hole] = search == HoleSearch::HeldPages ? heldRegion(in, offset, size) : dataRegion(in, offset, size);
        publish(from, data - offset, 0);
        offset = data;
        if (data == size) break;
        OSStatus result = readForHoles ? copyThroughBuffer(from, in, out, offset, hole, true)
                                       : copyRange(from, in, out, offset, hole);
        if (result != noErr) return result;
        written = offset;
        if (offset < hole) break;  // cut short meanwhile: the copy ends where the file did
    }
    // Zeros left out at the end leave the copy short of its size, as a trailing hole does.
    if ((written < offset || readForHoles) && ftruncate(out, offset) != 0) return lastError();
    return copyThroughBuffer(from, in, out, offset, std::numeric_limits<off_t>::max(), false);
}

// Kernel to kernel where the file systems allow it, through the buffer where they do not. Both copies
// advance offset towards end and stop early at the end of the file.
OSStatus FileOperation::copyRange(const std::string& from, int in, int out, off_t& offset, off_t end) {
    while (offset < end) {
        if (cancelled_) return userCanceledErr;
        off_t inOffset = offset, outOffset = offset;
        ssize_t got = copy_file_range(in, &inOffset, out, &outOffset, chunkBefore(offset, end), 0);
        if (got < 0 && directCopyUnsupported(errno)) return copyThroughBuffer(from, in, out, offset, end, false);
        if (got < 0) return lastError();
        if (got == 0) return noErr;
        offset += got;
        publish(from, got, 0);
    }
    return noErr;
}

OSStatus FileOperation::copyThroughBuffer(const std::string& from, int in, int out, off_t& offset, off_t end,
                                          bool leaveHoles) {
    if (!buffer_) buffer_.reset(new char[kChunkSize]);
    while (offset < end) {
        if (cancelled_) return userCanceledErr;
        ssize_t got = pread(in, buffer_.get(), chunkBefore(offset, end), offset);
        if (got < 0) return lastError();
        if (got == 0) return noErr;
        const auto length = static_cast<std::size_t>(got);
        bool put = leaveHoles ? writeLeavingHoles(out, buffer_.get(), length, offset)
                              : writeAll(out, buffer_.get(), length, offset);
        if (!put) return lastError();
        offset += got;
        publish(from, got, 0);
    }
    return noErr;
}

OSStatus FileOperation::copyTree(const std::string& from, const std::string& to, OptionBits options) {
    struct stat info {};
    if (cancelled_) return userCanceledErr;
    if (lstat(from.c_str(), &info) != 0) return lastError();
    OSStatus result = noErr;
    int64_t linkedBytes = 0;
    if (S_ISDIR(info.st_mode)) {
        result = copyFolder(from, to, info, options);
    } else if (linkToFirstCopy(info, to)) {
        linkedBytes = S_ISREG(info.st_mode) ? info.st_size : 0;  // counted by the preflight, done by the link
    } else if (S_ISLNK(info.st_mode)) {
        result = copyLink(from, to, info);
    } else if (S_ISREG(info.st_mode)) {
        result = copyFile(from, to, info);
    } else {
        return paramErr;  // devices, pipes and sockets are no files to copy
    }
    if (result != noErr) return result;
    if (!S_ISDIR(info.st_mode) && info.st_nlink > 1) firstCopies_.try_emplace({info.st_dev, info.st_ino}, to);
    publish(from, linkedBytes, 1);
    return noErr;
}

// Another name of a file the tree holds becomes another name of its copy, as `cp -a` keeps them one
// file. Where the target volume takes no second name (FAT, say) the name gets a copy of its own.
bool FileOperation::linkToFirstCopy(const struct stat& info, const std::string& to) {
    if (info.st_nlink < 2) return false;
    auto first = firstCopies_.find({info.st_dev, info.st_ino});
    return first != firstCopies_.end() && link(first->second.c_str(), to.c_str()) == 0;
}

OSStatus FileOperation::copyLink(const std::string& from, const std::string& to, const struct stat& info) {
    std::vector<char> target(static_cast<std::size_t>(info.st_size) + 1);
    ssize_t length = readlink(from.c_str(), target.data(), target.size());
    if (length < 0 || symlink(std::string(target.data(), static_cast<std::size_t>(length)).c_str(), to.c_str()) != 0)
        return lastError();
    OSStatus result = copyAttributes(from, to, info.st_mode);
    if (result == noErr) keepTimes(to, info);
    return result;
}

OSStatus FileOperation::copyFolder(const std::string& from, const std::string& to, const struct stat& info,
                                   OptionBits options) {
    std::vector<std::string> names;
    if (OSStatus listed = namesIn(from, names); listed != noErr) return listed;  // left out whole when skipped
    if (mkdir(to.c_str(), 0700) != 0) return lastError();
    for (const std::string& name : names) {
        OSStatus result = copyTree(from + "/" + name, to + "/" + name, options);
        bool skip = (options & SkipSourcePermissionErrors) && result == afpAccessDenied;
        if (result != noErr && !skip) return result;
    }
    OSStatus result = copyAttributes(from, to, info.st_mode);
    if (result != noErr) return result;
    result = keepMode([&to](mode_t mode) { return chmod(to.c_str(), mode); }, info.st_mode);
    if (result != noErr) return result;
    keepTimes(to, info);
    return noErr;
}

FileOperation::Status FileOperation::CurrentStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

OSStatus FileOperation::Cancel() {
    if (!started_) return paramErr;
    cancelled_ = true;
    return noErr;
}

}  // namespace carbon
