#pragma once
#include <string>

namespace gnustep {

// A write that replaces the item at the path keeps its permission bits: the open new item takes them
// where the old one is of its kind (a file replacing a file, a folder a folder). A volume that refuses
// them leaves the new item as it was made.
void KeepReplacedPermissions(const std::string& path, int item);

}  // namespace gnustep
