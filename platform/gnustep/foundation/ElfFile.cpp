/*
 * Decodes the first 20 bytes of an ELF object into word size, kind and machine number, using the
 * byte order the header itself declares. Architecture maps the machine number through a fixed
 * table, and RunsHere compares the object with the running program's header.
 */
#include "platform/gnustep/foundation/ElfFile.h"

#include <unistd.h>

#include <array>

#include "platform/framework/RegularFile.h"

namespace gnustep {

namespace {

// The ELF machine numbers and the architecture codes the platform gives them (64-bit ones carry 0x01000000).
struct MachineCode {
    uint16_t elf;
    int32_t code;
};
constexpr std::array<MachineCode, 6> kMachines = {{{3, 7}, {62, 0x01000007}, {40, 12}, {183, 0x0100000C}, {20, 18}, {21, 0x01000012}}};

// The bytes 3E 00 give 62 in little-endian order, which Architecture maps to 0x01000007; taken as
// big-endian they would give 0x3E00, which matches no entry.
uint16_t half(const unsigned char* bytes, bool bigEndian) {
    return bigEndian ? static_cast<uint16_t>(bytes[0] << 8 | bytes[1]) : static_cast<uint16_t>(bytes[1] << 8 | bytes[0]);
}

}  // namespace

std::optional<ElfFile> ElfFile::Read(const std::string& path) {
    std::array<unsigned char, 20> header{};
    framework::RegularFile in(path);
    // A file shorter than 20 bytes gives a short count and is refused, so the indexing below stays
    // within bytes really read.
    if (!in.IsOpen() || pread(in.Descriptor(), header.data(), header.size(), 0) != ssize_t(header.size())) return std::nullopt;
    if (header[0] != 0x7f || header[1] != 'E' || header[2] != 'L' || header[3] != 'F') return std::nullopt;
    if ((header[4] != 1 && header[4] != 2) || (header[5] != 1 && header[5] != 2)) return std::nullopt;
    ElfFile file;
    bool bigEndian = header[5] == 2;
    file.is64_ = header[4] == 2;
    file.type_ = half(&header[16], bigEndian);
    file.machine_ = half(&header[18], bigEndian);
    return file;
}

// The first call reads the header and later calls share the result, a failed read included:
// RunsHere then answers false for the whole run.
const std::optional<ElfFile>& ElfFile::Running() {
    static const std::optional<ElfFile> running = Read("/proc/self/exe");
    return running;
}

std::optional<int32_t> ElfFile::Architecture() const {
    for (const MachineCode& machine : kMachines)
        if (machine.elf == machine_) return machine.code;
    return std::nullopt;
}

bool ElfFile::RunsHere() const {
    const std::optional<ElfFile>& running = Running();
    return running && running->machine_ == machine_ && running->is64_ == is64_;
}

}  // namespace gnustep
