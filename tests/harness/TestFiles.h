#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// Small file helpers the tests share: the test's own home folder and whole-file reads and writes.
namespace testfiles {

inline std::string home() { return std::getenv("HOME"); }

// Reads in large pieces into room made beforehand: the tests compare files of a hundred megabytes.
// Files of the kernel's (/proc) tell no size and are read all the same.
inline std::string read(const std::string& path) {
    std::string bytes;
    std::error_code unknown;
    if (auto size = std::filesystem::file_size(path, unknown); !unknown) bytes.reserve(size);
    std::ifstream file(path, std::ios::binary);
    std::string piece(1 << 16, '\0');
    while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())), file.gcount() > 0)
        bytes.append(piece, 0, static_cast<std::size_t>(file.gcount()));
    return bytes;
}

// Writes the whole file, making the folders on its way.
inline void write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// True for anything at the path, a dangling symbolic link included.
inline bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// True where /dev/shm is a writable volume of its own beside the home folder's: a volume without a Trash.
inline bool sharedMemoryIsAnotherVolume() {
    struct stat shm {}, own {};
    return stat("/dev/shm", &shm) == 0 && stat(home().c_str(), &own) == 0 && shm.st_dev != own.st_dev &&
           access("/dev/shm", W_OK) == 0;
}

}  // namespace testfiles
