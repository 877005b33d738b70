/*
 * Turns paths into opaque file references and back, and remembers volume numbers and folder paths,
 * all under one mutex. A reference holds a tag, this run's nonce and an id that leads to the
 * stored path, so a lookup needs only the bytes Fill wrote. Paths are added but not removed, so an
 * id once given keeps its path.
 */
#include "platform/carbon/ReferenceTable.h"

#include <time.h>
#include <unistd.h>

#include <cstring>

namespace carbon {

namespace {
constexpr char magic[4] = {'C', 'v', 'F', 'R'};
constexpr FSVolumeRefNum firstVolume = -100;
}  // namespace

ReferenceTable& ReferenceTable::Shared() {
    static ReferenceTable table;
    return table;
}

// The nonce keeps references of another run, read back from somewhere, from naming this run's items.
ReferenceTable::ReferenceTable()
    : nonce_(static_cast<uint32_t>(getpid()) ^ static_cast<uint32_t>(time(nullptr)) ^ 0x5A5A5A5Au) {}

void ReferenceTable::Fill(const std::string& path, FSRef* ref) {
    std::lock_guard lock(mutex_);
    // Ids start at 1: the first path gets id 1 and stands at paths_[0], which leaves 0 to name
    // nothing.
    auto [at, added] = ids_.try_emplace(path, paths_.size() + 1);
    if (added) paths_.push_back(path);
    // Clearing the whole reference first gives its unused bytes a fixed value, so equal paths give
    // equal bytes.
    std::memset(ref->hidden, 0, sizeof ref->hidden);
    std::memcpy(ref->hidden, magic, sizeof magic);
    std::memcpy(ref->hidden + 4, &nonce_, sizeof nonce_);
    std::memcpy(ref->hidden + 8, &at->second, sizeof at->second);
}

bool ReferenceTable::PathOf(const FSRef* ref, std::string& path) const {
    if (!ref || std::memcmp(ref->hidden, magic, sizeof magic) != 0) return false;
    uint32_t nonce = 0;
    uint64_t id = 0;
    std::memcpy(&nonce, ref->hidden + 4, sizeof nonce);
    std::memcpy(&id, ref->hidden + 8, sizeof id);
    std::lock_guard lock(mutex_);
    if (nonce != nonce_ || id == 0 || id > paths_.size()) return false;
    path = paths_[id - 1];
    return true;
}

FSVolumeRefNum ReferenceTable::VolumeNumber(dev_t device, const std::string& root) {
    std::lock_guard lock(mutex_);
    // The size is taken before the insertion, so the first device gets -100 and the second -101.
    auto [at, added] = volumes_.try_emplace(device, static_cast<FSVolumeRefNum>(firstVolume - volumes_.size()));
    roots_[at->second] = root;  // a file system mounted again elsewhere keeps its number
    return at->second;
}

bool ReferenceTable::VolumeRoot(FSVolumeRefNum volume, std::string& root) const {
    std::lock_guard lock(mutex_);
    auto at = roots_.find(volume);
    if (at == roots_.end()) return false;
    root = at->second;
    return true;
}

void ReferenceTable::NoteFolder(FSVolumeRefNum volume, UInt32 nodeID, const std::string& path) {
    std::lock_guard lock(mutex_);
    // A folder noted again under the same ID takes the newer path.
    folders_[{volume, nodeID}] = path;
}

bool ReferenceTable::FolderPath(FSVolumeRefNum volume, UInt32 nodeID, std::string& path) const {
    std::lock_guard lock(mutex_);
    auto at = folders_.find({volume, nodeID});
    if (at == folders_.end()) return false;
    path = at->second;
    return true;
}

}  // namespace carbon
