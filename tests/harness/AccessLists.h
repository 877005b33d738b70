#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

// POSIX access control lists as the kernel stores them in system.posix_acl_access and
// system.posix_acl_default, so that tests set and compare them without the acl tools.
namespace testfiles {

enum AccessTag : uint16_t {
    Owner = 0x01,
    NamedUser = 0x02,
    OwningGroup = 0x04,
    NamedGroup = 0x08,
    Mask = 0x10,
    Others = 0x20,
};

// Permissions 4 read, 2 write, 1 execute; an id only for a named user or group. The kernel takes the
// entries in the order of their tags, and of their ids within one tag.
struct AccessEntry {
    AccessTag tag;
    uint16_t permissions;
    uint32_t id = UINT32_MAX;
};

inline std::string accessList(std::initializer_list<AccessEntry> entries) {
    std::string bytes("\x02\0\0\0", 4);  // the format's version, 2
    for (const AccessEntry& entry : entries) {
        const uint16_t tag = entry.tag;
        bytes.append(reinterpret_cast<const char*>(&tag), 2).append(reinterpret_cast<const char*>(&entry.permissions), 2);
        bytes.append(reinterpret_cast<const char*>(&entry.id), 4);
    }
    return bytes;
}

}  // namespace testfiles
