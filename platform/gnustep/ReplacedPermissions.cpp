/*
 * Copies the nine rwx bits, without set-id or sticky bits, from a path's item to an open
 * descriptor.
 */
#include "platform/gnustep/ReplacedPermissions.h"

#include <sys/stat.h>

namespace gnustep {

void KeepReplacedPermissions(const std::string& path, int item) {
    struct stat old {}, made {};
    if (stat(path.c_str(), &old) == 0 && fstat(item, &made) == 0 && (old.st_mode & S_IFMT) == (made.st_mode & S_IFMT))
        fchmod(item, old.st_mode & 0777);
}

}  // namespace gnustep
