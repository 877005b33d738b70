#include "platform/framework/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace framework {

RegularFile::RegularFile(const std::string& path, Links links) {
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow);
    if (file < 0) {
        error_ = errno;
        return;
    }
    struct stat info {};
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        error_ = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        close(file);
        return;
    }
    // Reads of a regular file never wait; the descriptor goes on to callers that expect a blocking one.
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    descriptor_ = file;
    size_ = static_cast<std::size_t>(info.st_size);
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) close(descriptor_);
}

// Reads to the end rather than to the size seen at the open, so a file that shrank or grew meanwhile reads
// as it is now.
std::optional<std::vector<uint8_t>> RegularFile::ReadAll(std::size_t limit) {
    if (!IsOpen() || size_ > limit) return std::nullopt;
    std::vector<uint8_t> bytes(size_ + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() > limit) return std::nullopt;
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = pread(descriptor_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done > limit) return std::nullopt;
    bytes.resize(done);
    return bytes;
}

std::optional<std::vector<uint8_t>> RegularFile::Read(const std::string& path, std::size_t limit, Links links) {
    RegularFile file(path, links);
    return file.ReadAll(limit);
}

}  // namespace framework
