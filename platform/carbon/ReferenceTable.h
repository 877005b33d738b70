#pragma once
#include <sys/types.h>

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/carbon/Files.h"

namespace carbon {

// What the process's file references, volume numbers and folder IDs stand for. One table serves the
// whole process, the copy worker included, so every member locks.
class ReferenceTable {
public:
    static ReferenceTable& Shared();

    // The bytes of the reference for a path; the same path always gives the same bytes.
    void Fill(const std::string& path, FSRef* ref);
    // The path a reference names; false for bytes this process did not make.
    bool PathOf(const FSRef* ref, std::string& path) const;

    // The number of the volume whose root folder is root (met first, numbered first).
    FSVolumeRefNum VolumeNumber(dev_t device, const std::string& root);
    bool VolumeRoot(FSVolumeRefNum volume, std::string& root) const;

    // Folders by their node ID within a volume, as this process has met them.
    void NoteFolder(FSVolumeRefNum volume, UInt32 nodeID, const std::string& path);
    bool FolderPath(FSVolumeRefNum volume, UInt32 nodeID, std::string& path) const;

private:
    ReferenceTable();

    mutable std::mutex mutex_;
    uint32_t nonce_;
    std::unordered_map<std::string, uint64_t> ids_;
    std::vector<std::string> paths_;  // the path of id n at n - 1
    std::map<dev_t, FSVolumeRefNum> volumes_;
    std::map<FSVolumeRefNum, std::string> roots_;
    std::map<std::pair<FSVolumeRefNum, UInt32>, std::string> folders_;
};

}  // namespace carbon
