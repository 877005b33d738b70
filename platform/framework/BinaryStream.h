#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/framework/FolderItem.h"
#include "platform/framework/TextEncoding.h"

namespace framework {

// Bytes read from and written to a file. The file closes when the stream goes.
class BinaryStream : public Object {
public:
    // Nil when the file cannot be opened or is no regular file (a FIFO, a folder, a device), which is left
    // as it was. Create makes the file, emptying one that is there only when overwrite is set (else it
    // answers nil for an existing file).
    static Ref<BinaryStream> Open(const Ref<FolderItem>& file, bool readWrite = false);
    static Ref<BinaryStream> Create(const Ref<FolderItem>& file, bool overwrite = false);

    // Up to count bytes from the position on, as text in the encoding given (none: raw bytes).
    String Read(int64_t count, Ref<TextEncoding> encoding = nullptr);
    // A failed write sets LastErrorCode to the errno.
    void Write(const String& data);
    int64_t Length() const;
    int64_t Position() const;
    void SetPosition(int64_t position);
    bool EndOfFile() const;
    void Close();
    int32_t LastErrorCode() const { return lastError_; }

    String ClassName() const override { return "BinaryStream"; }

    explicit BinaryStream(std::FILE* file) : file_(file, std::fclose) {}

private:
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file_;
    int32_t lastError_ = 0;
};

}  // namespace framework
