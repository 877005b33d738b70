#include "platform/framework/BinaryStream.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/framework/FrameworkExceptions.h"

namespace framework {

namespace {
Ref<BinaryStream> opened(const Ref<FolderItem>& file, const char* mode) {
    if (!file) throw NilObjectException("No file to open a stream on");
    std::FILE* handle = std::fopen(file->Path().c_str(), mode);
    return handle ? New<BinaryStream>(handle) : nullptr;
}
}  // namespace

Ref<BinaryStream> BinaryStream::Open(const Ref<FolderItem>& file, bool readWrite) {
    return opened(file, readWrite ? "r+b" : "rb");
}

Ref<BinaryStream> BinaryStream::Create(const Ref<FolderItem>& file, bool overwrite) {
    return opened(file, overwrite ? "w+b" : "w+xb");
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
