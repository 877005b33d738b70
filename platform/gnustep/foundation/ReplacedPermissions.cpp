#include "platform/gnustep/foundation/ReplacedPermissions.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <vector>

namespace gnustep {

namespace {

// Copies the named access list of the item at the path, where it has one, to the open item.
void keepAccessList(const std::string& path, int item, const char* name) {
    std::vector<char> list(256);
    ssize_t size = getxattr(path.c_str(), name, list.data(), list.size());
    if (size < 0 && errno == ERANGE && (size = getxattr(path.c_str(), name, nullptr, 0)) > 0) {
        list.resize(static_cast<std::size_t>(size));
        size = getxattr(path.c_str(), name, list.data(), list.size());
    }
    if (size > 0) fsetxattr(item, name, list.data(), static_cast<std::size_t>(size), 0);
}

}  // namespace

void SetModeBits(int item, unsigned mode) {
    if (fchmod(item, mode & 07777) != 0) fchmod(item, mode & 0777);
}

bool KeepReplacedPermissions(const std::string& path, int item) {
    struct stat old {}, made {};
    if (stat(path.c_str(), &old) != 0 || fstat(item, &made) != 0 || (old.st_mode & S_IFMT) != (made.st_mode & S_IFMT))
        return false;
    SetModeBits(item, old.st_mode);
    // Set after the mode: an access list also sets the group bits, to its mask.
    keepAccessList(path, item, "system.posix_acl_access");
    if (S_ISDIR(old.st_mode)) keepAccessList(path, item, "system.posix_acl_default");
    return true;
}

}  // namespace gnustep
