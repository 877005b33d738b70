/*
 * Makes working files under random hidden names and clears away those left behind. Creation
 * retries while a name is taken; the cleanup recognises names by the same prefix, letters and
 * length, so these constants must change together.
 */
#include "platform/gnustep/foundation/FreshName.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>

namespace gnustep {

namespace {

constexpr char kPrefix[] = ".corvane-", kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLetters = 12;

}  // namespace

// The callback returns 0 or an errno value, and must itself fail with EEXIST on a taken name,
// since nothing here checks beforehand. Any other result ends the loop, with the last name tried
// left in `made`.
int MakeUnderFreshName(const std::function<int(const std::string& name)>& make, std::string& made) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kRandomLetters] = {};
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return errno;
        made = kPrefix;
        // The array's closing NUL is not counted, which leaves 36 letters: byte 37 gives index 1,
        // 'b'.
        for (unsigned char byte : random) made += kLetters[byte % (sizeof kLetters - 1)];
        int failure = make(made);
        if (failure != EEXIST) return failure;
    }
    return EEXIST;
}

bool IsFreshName(const std::string& name) {
    const std::size_t prefix = sizeof kPrefix - 1;
    return name.size() == prefix + kRandomLetters && name.compare(0, prefix, kPrefix) == 0 &&
           name.find_first_not_of(kLetters, prefix) == std::string::npos;
}

void RemoveLeftWorkingFiles(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing) return;
    const int at = dirfd(listing.get());
    while (dirent* entry = readdir(listing.get())) {
        if (!IsFreshName(entry->d_name)) continue;
        // Never waits: a file another process holds a lease on is in use.
        int file = openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0) continue;
        struct stat info {};
        // The kernel grants a write lease only while no other descriptor has the file open, so a
        // file still in use is kept. The lease is held across the unlink, and only regular files
        // of the effective user get this far.
        if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
            fcntl(file, F_SETLEASE, F_WRLCK) == 0) {
            unlinkat(at, entry->d_name, 0);
            fcntl(file, F_SETLEASE, F_UNLCK);
        }
        close(file);
    }
}

}  // namespace gnustep
