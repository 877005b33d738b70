#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace gnustep {

// What the header of an ELF object says: the machine it was built for, its word size and its kind.
// The bundles' executables and the running applications are read through it.
class ElfFile {
public:
    // Nil for a file that cannot be read or is no ELF object.
    static std::optional<ElfFile> Read(const std::string& path);
    // The running program's own header.
    static const std::optional<ElfFile>& Running();

    uint16_t Machine() const { return machine_; }
    bool Is64Bit() const { return is64_; }
    bool IsSharedObject() const { return type_ == 3; }
    // The platform's executable-architecture code (x86-64 0x01000007); nil for a machine it has none for.
    std::optional<int32_t> Architecture() const;
    // True when the object was built for the machine and word size the program runs on.
    bool RunsHere() const;

private:
    uint16_t machine_ = 0;
    uint16_t type_ = 0;
    bool is64_ = false;
};

}  // namespace gnustep
