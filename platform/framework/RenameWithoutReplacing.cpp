/*
 * Tries the kernel's no-replace rename and, only on EINVAL, reserves the target name with an empty
 * item and renames over it.
 */
#include "platform/framework/RenameWithoutReplacing.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace framework {

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    struct stat info {};
    if (errno != EINVAL || lstat(from.c_str(), &info) != 0) return errno;
    const bool folder = S_ISDIR(info.st_mode);
    // Both calls fail with EEXIST when the name is taken.
    int taken = folder ? mkdir(to.c_str(), 0700) : open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (taken < 0) return errno;
    if (!folder) close(taken);
    if (rename(from.c_str(), to.c_str()) == 0) return 0;
    // Saved first, as the cleanup may overwrite errno.
    int error = errno;
    folder ? rmdir(to.c_str()) : unlink(to.c_str());
    return error;
}

}  // namespace framework
