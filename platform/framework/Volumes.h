#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/FolderItem.h"

namespace framework {

// The mounted volumes: the root folder first, then every other mount of a storage device, in the
// order the kernel lists them in /proc/self/mountinfo. Read anew at every call.
int32_t VolumeCount();
// The root folder of volume index (from 0); nil outside the list.
Ref<FolderItem> Volume(int32_t index);

// The volume roots a mountinfo text names, as above.
std::vector<std::string> VolumeRootsFromMountInfo(std::string_view mountInfo);

// Test-only: the volume list answers these roots instead of the machine's; nullopt gives it back.
void SetVolumesForTesting(std::optional<std::vector<std::string>> roots);

}  // namespace framework
