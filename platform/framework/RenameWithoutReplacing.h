#pragma once
#include <string>

namespace framework {

// Moves an item within a volume and never over an existing name; answers 0 or the errno. Where the volume
// lacks the kernel's no-replace rename (FUSE answers EINVAL), an empty item takes the name first, so that
// no one can create it meanwhile, and the rename replaces that item of ours, as it takes a folder over an
// empty folder and any other item over a file.
int RenameWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace framework
