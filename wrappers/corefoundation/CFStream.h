#pragma once
#include "platform/corefoundation/CFStream.h"
#include "platform/framework/MemoryBlock.h"
#include "wrappers/corefoundation/CFType.h"

namespace CoreFoundation {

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

protected:
    CFStream() = default;
    virtual int32_t Event_GetStatus() const { return 0; }
    // The block the native stream reads or writes in place: kept here and by the native stream itself,
    // so that it lives as long as either.
    void KeepBlock(const framework::Ref<framework::MemoryBlock>& block);
    bool OwnsStream() const { return mOwnsStream; }

    framework::Ref<framework::MemoryBlock> mData;

private:
    bool mOwnsStream = false;
};

}  // namespace CoreFoundation
