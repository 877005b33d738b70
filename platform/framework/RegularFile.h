#pragma once
// A file named by a user's path, read only when it is a regular file. A FIFO with no writer would block an
// open, a device can stream for ever and a folder reads as an error deep inside a library: every reader
// that opens a path goes through here, so such a path is refused at once instead.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace framework {

class RegularFile {
public:
    // Whether a symbolic link at the path is opened as the file it leads to, or refused (ELOOP).
    enum class Links { Follow, Refuse };

    // Opens without blocking and checks the kind of file; a dangling link or a link loop fails the open.
    explicit RegularFile(const std::string& path, Links links = Links::Follow);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // True when the path names a regular file that is open for reading.
    bool IsOpen() const { return descriptor_ >= 0; }
    // Why the open failed: an errno value (EISDIR for a folder, EINVAL for any other kind that is not a
    // regular file), 0 while open.
    int Error() const { return error_; }
    int Descriptor() const { return descriptor_; }
    std::size_t Size() const { return size_; }

    // The whole contents; nothing when the file is not open, is larger than the limit or fails to read.
    std::optional<std::vector<uint8_t>> ReadAll(std::size_t limit = SIZE_MAX);

    // Shorthand for a reader that wants the bytes alone.
    static std::optional<std::vector<uint8_t>> Read(const std::string& path, std::size_t limit = SIZE_MAX,
                                                    Links links = Links::Follow);

private:
    int descriptor_ = -1;
    int error_ = 0;
    std::size_t size_ = 0;
};

}  // namespace framework
