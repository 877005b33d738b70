#pragma once
#include "wrappers/corefoundation/CFStream.h"
#include "wrappers/corefoundation/CFURL.h"

namespace CoreFoundation {

// A stream of bytes written to a file, into a memory block or to a socket.
class CFWriteStream : public CFStream {
public:
    CFWriteStream() = default;
    CFWriteStream(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // Writes to the caller's socket, which closing the stream leaves open.
    explicit CFWriteStream(CFSocketNativeHandle socket);
    // Raises NilObjectException for a nil URL or block. With append the file's content is kept.
    CFWriteStream(const framework::Ref<CFURL>& url, bool append);
    // Writes into the block in place, at most its size.
    explicit CFWriteStream(const framework::Ref<framework::MemoryBlock>& buffer);
    ~CFWriteStream() override;

    bool Open() override;
    void Close() override;
    bool IsReady() const;
    // The count written; negative on error.
    int32_t Write(const framework::String& data);
    framework::Ref<CFType> GetProperty(const framework::String& key) const override;
    bool SetProperty(const framework::String& key, const framework::Ref<CFType>& value) override;

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreFoundation.CFWriteStream"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    int32_t Event_GetStatus() const override;

private:
    CFWriteStreamRef ref() const { return static_cast<CFWriteStreamRef>(const_cast<void*>(Reference())); }
};

}  // namespace CoreFoundation
