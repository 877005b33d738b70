#pragma once
#include "platform/corefoundation/CFStream.h"
#include "platform/framework/MemoryBlock.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

class CFReadStream;
class CFSocketSignature;
class CFWriteStream;

// The platform's native socket handle: the socket descriptor, passed by value.
struct CFSocketNativeHandle {
    int32_t socket = -1;
};

// The common part of read and write streams. A wrapper that created its stream (has-ownership) closes
// it when it is destroyed; one that only borrowed a stream leaves it as it found it.
class CFStream : public CFType {
public:
    void Constructor(CFTypeRef ref, bool hasOwnership) override;

    int32_t Status() const { return Event_GetStatus(); }
    bool HadError() const { return Status() == kCFStreamStatusError; }
    bool IsAtEnd() const { return Status() >= kCFStreamStatusAtEnd; }
    bool IsOpen() const { return Status() >= kCFStreamStatusOpen && Status() <= kCFStreamStatusAtEnd; }
    virtual bool Open() { return false; }
    virtual void Close() {}
    virtual framework::Ref<CFType> GetProperty(const framework::String&) const { return nullptr; }
    virtual bool SetProperty(const framework::String&, const framework::Ref<CFType>&) { return false; }

    static ::CFStringRef kPropertyAppendToFile();
    static ::CFStringRef kPropertyDataWritten();
    static ::CFStringRef kPropertyFileCurrentOffset();
    static ::CFStringRef kPropertySocketNativeHandle();
    static ::CFStringRef kPropertySocketRemoteHostName();
    static ::CFStringRef kPropertySocketRemotePortNumber();

    // A connected read and write stream, replacing what the two arguments held; a side the platform
    // does not make is a null stream, never nil. Nothing is raised for a peer that cannot be reached:
    // the streams then fail to open.
    static void NewBoundPairFromHostAddress(const framework::String& host, int32_t port,
                                           framework::Ref<CFReadStream>& readStream,
                                           framework::Ref<CFWriteStream>& writeStream);
    // Over the caller's socket, which closing the streams leaves open.
    static void NewBoundPairFromNativeSocket(CFSocketNativeHandle socket, framework::Ref<CFReadStream>& readStream,
                                             framework::Ref<CFWriteStream>& writeStream);
    // Over a new socket to the signature's address; raises NilObjectException for a nil signature.
    static void NewBoundPairFromSocket(const framework::Ref<CFSocketSignature>& signature,
                                       framework::Ref<CFReadStream>& readStream,
                                       framework::Ref<CFWriteStream>& writeStream);

protected:
    CFStream() = default;
    virtual int32_t Event_GetStatus() const { return 0; }
    // The block the native stream reads or writes in place: kept here and by the native stream itself,
    // so that it lives as long as either.
    void KeepBlock(const framework::Ref<framework::MemoryBlock>& block);
    bool OwnsStream() const { return mOwnsStream; }

    framework::Ref<framework::MemoryBlock> mData;

private:
    static void HandOut(::CFReadStreamRef read, ::CFWriteStreamRef write, framework::Ref<CFReadStream>& readStream,
                        framework::Ref<CFWriteStream>& writeStream);
    // A pair of streams bound to each other is not offered: answers False and leaves both as they were.
    static bool NewBoundPair(framework::Ref<CFReadStream>& readStream, framework::Ref<CFWriteStream>& writeStream,
                             int32_t bufferSize);

    bool mOwnsStream = false;
};

}  // namespace CoreFoundation
