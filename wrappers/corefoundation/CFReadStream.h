#pragma once
#include "wrappers/corefoundation/CFStream.h"
#include "wrappers/corefoundation/CFURL.h"

namespace CoreFoundation {

// A stream of bytes read from a file, a memory block or a socket.
class CFReadStream : public CFStream {
public:
    CFReadStream() = default;
    CFReadStream(CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }
    // Reads the caller's socket, which closing the stream leaves open.
    explicit CFReadStream(CFSocketNativeHandle socket);
    // Raises NilObjectException for a nil URL or block.
    explicit CFReadStream(const framework::Ref<CFURL>& url);
    explicit CFReadStream(const framework::Ref<framework::MemoryBlock>& data);
    ~CFReadStream() override;

    bool Open() override;
    void Close() override;
    bool HasDataAvailable() const;
    // Reads up to maxLength bytes (at least 1); False with "" when the stream reports an error.
    bool Read(int32_t maxLength, framework::String& data);
    framework::Ref<CFType> GetProperty(const framework::String& key) const override;
    bool SetProperty(const framework::String& key, const framework::Ref<CFType>& value) override;

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreFoundation.CFReadStream"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }
    int32_t Event_GetStatus() const override;

private:
    CFReadStreamRef ref() const { return static_cast<CFReadStreamRef>(const_cast<void*>(Reference())); }
};

}  // namespace CoreFoundation
