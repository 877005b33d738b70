#include "platform/framework/BinaryStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/framework/FrameworkExceptions.h"

namespace framework {

namespace {

// The open file at the path when it is a regular file, or -1 with errno (EISDIR for a folder, EINVAL for
// another kind): a FIFO would block the open or swallow the bytes, a device never ends. The open never
// waits; the stream then reads and writes as usual.
int openedRegular(const std::string& path, int flags) {
    const int file = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (file < 0) return -1;
    struct stat info {};
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(file);
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    return file;
}

// A file that is there is opened as it is (a link to one is followed, as the readers do) and emptied only
// once it is known to be a regular file; a missing one is made new, where a dangling link stays unfollowed.
int createdRegular(const std::string& path, bool overwrite) {
    if (overwrite) {
        const int file = openedRegular(path, O_RDWR);
        if (file >= 0 && ftruncate(file, 0) != 0) {
            close(file);
            return -1;
        }
        if (file >= 0 || errno != ENOENT) return file;
    }
    return openedRegular(path, O_RDWR | O_CREAT | O_EXCL);
}

Ref<BinaryStream> streamOn(int file, const char* mode) {
    std::FILE* handle = file >= 0 ? fdopen(file, mode) : nullptr;
    if (!handle && file >= 0) close(file);
    return handle ? New<BinaryStream>(handle) : nullptr;
}

const std::string& pathOf(const Ref<FolderItem>& file) {
    if (!file) throw NilObjectException("No file to open a stream on");
    return file->Path();
}

}  // namespace

Ref<BinaryStream> BinaryStream::Open(const Ref<FolderItem>& file, bool readWrite) {
    return streamOn(openedRegular(pathOf(file), readWrite ? O_RDWR : O_RDONLY), readWrite ? "r+b" : "rb");
}

Ref<BinaryStream> BinaryStream::Create(const Ref<FolderItem>& file, bool overwrite) {
    return streamOn(createdRegular(pathOf(file), overwrite), "w+b");
}

String BinaryStream::Read(int64_t count, Ref<TextEncoding> encoding) {
    std::string bytes(count > 0 && file_ ? static_cast<std::size_t>(count) : 0, '\0');
    if (!bytes.empty()) bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file_.get()));
    return String::FromBytes(std::move(bytes), std::move(encoding));
}

void BinaryStream::Write(const String& data) {
    if (!file_) throw NilObjectException("The stream is closed");
    bool written = std::fwrite(data.Bytes().data(), 1, data.LenB(), file_.get()) == data.LenB();
    lastError_ = written && std::fflush(file_.get()) == 0 ? 0 : errno;
}

int64_t BinaryStream::Length() const {
    struct stat info {};
    if (!file_) return 0;
    std::fflush(file_.get());
    return fstat(fileno(file_.get()), &info) == 0 ? info.st_size : 0;
}

int64_t BinaryStream::Position() const { return file_ ? std::ftell(file_.get()) : 0; }

void BinaryStream::SetPosition(int64_t position) {
    if (file_) std::fseek(file_.get(), static_cast<long>(position), SEEK_SET);
}

bool BinaryStream::EndOfFile() const { return !file_ || Position() >= Length(); }

void BinaryStream::Close() { file_.reset(); }

}  // namespace framework
