#pragma once
#include <string>

namespace gnustep {

// A write that replaces the item at the path keeps its permissions: the open new item takes all its mode
// bits (set-id and sticky bits included) and its access lists where the old one is of its kind (a file
// replacing a file, a folder a folder), so that no one gains or loses access by the write. A volume that
// refuses the set-id and sticky bits gets the rest. False where there was no such item to take them from.
bool KeepReplacedPermissions(const std::string& path, int item);

// Gives the open item the mode bits, as far as the volume takes them: a volume that refuses the set-id and
// sticky bits (FAT-like ones through FUSE) gets the permission bits alone.
void SetModeBits(int item, unsigned mode);

}  // namespace gnustep
