/*
 * Lists the mounted storage volumes by parsing the kernel's mount table, unless a test has set its
 * own list. VolumeCount and Volume both build the whole list afresh through volumes(), so a mount
 * or unmount between two calls can shift the indexes or shorten the list.
 */
#include "platform/framework/Volumes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace framework {

namespace {

// An engaged but empty vector is a real answer of no volumes; only nullopt sends volumes() to the
// machine.
std::optional<std::vector<std::string>>& testVolumes() {
    static std::optional<std::vector<std::string>> roots;
    return roots;
}

// The kernel writes a space, tab, newline or backslash in a mount point as a three-digit octal escape.
std::string unescaped(const std::string& field) {
    std::string result;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits after it is copied as it stands.
        bool octal = field[i] == '\\' && i + 3 < field.size() &&
                     std::all_of(field.begin() + i + 1, field.begin() + i + 4, [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            // For example, \040 gives 0 * 64 + 4 * 8 + 0 = 32, a space.
            result += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            result += field[i];
        }
    }
    return result;
}

std::vector<std::string> machineVolumes() {
    std::ifstream file("/proc/self/mountinfo");
    // If the file cannot be opened, the text stays empty and the list is just "/".
    std::stringstream text;
    text << file.rdbuf();
    return VolumeRootsFromMountInfo(text.str());
}

std::vector<std::string> volumes() { return testVolumes() ? *testVolumes() : machineVolumes(); }

}  // namespace

std::vector<std::string> VolumeRootsFromMountInfo(std::string_view mountInfo) {
    // A line: id parent major:minor root mountpoint options [optional fields] - fstype source superoptions
    std::vector<std::string> roots{"/"};
    std::istringstream lines{std::string(mountInfo)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        // The number of optional fields varies, so the source can only be found by counting from
        // the separator.
        auto separator = std::find(words.begin(), words.end(), "-");
        if (words.size() < 5 || separator == words.end() || words.end() - separator < 3) continue;
        std::string mountPoint = unescaped(words[4]);
        bool storage = separator[2].rfind("/dev/", 0) == 0;
        // "/" is in the list from the start, so its own line adds nothing, nor does a second mount
        // on the same point.
        if (storage && std::find(roots.begin(), roots.end(), mountPoint) == roots.end()) roots.push_back(mountPoint);
    }
    return roots;
}

int32_t VolumeCount() { return static_cast<int32_t>(volumes().size()); }

Ref<FolderItem> Volume(int32_t index) {
    std::vector<std::string> roots = volumes();
    if (index < 0 || static_cast<std::size_t>(index) >= roots.size()) return nullptr;
    return New<FolderItem>(String(roots[index]));
}

void SetVolumesForTesting(std::optional<std::vector<std::string>> roots) { testVolumes() = std::move(roots); }

}  // namespace framework
