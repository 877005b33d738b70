#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSData;

// A native file handle: an open file, device, pipe end or standard stream, read and written in data
// objects. Offsets are 64-bit.
class NSFileHandle : public NSObject {
public:
    using NSObject::NSObject;
    NSFileHandle(int32_t fileDescriptor, bool closeOnDealloc) { NSFileHandle::Constructor(fileDescriptor, closeOnDealloc); }

    using NSObject::Constructor;
    virtual void Constructor(int32_t fileDescriptor, bool closeOnDealloc);

    // Nil where the platform opens nothing; the path is not checked first.
    static framework::Ref<NSFileHandle> NewReadHandle(const framework::String& path);
    static framework::Ref<NSFileHandle> NewWriteHandle(const framework::String& path);
    static framework::Ref<NSFileHandle> NewReadWriteHandle(const framework::String& path);
    static framework::Ref<NSFileHandle> Null();
    static framework::Ref<NSFileHandle> Stdin();
    static framework::Ref<NSFileHandle> Stdout();
    static framework::Ref<NSFileHandle> Stderr();

    // Always a wrapper, of nil where the platform answers none.
    virtual framework::Ref<NSData> AvailableData();
    // The length goes as the platform's unsigned 32-bit length: -1 asks for everything there is.
    virtual framework::Ref<NSData> Read(int32_t length);
    virtual framework::Ref<NSData> ReadAll();
    virtual void Write(const framework::Ref<NSData>& data);  // nothing is sent for nil
    // Moves to the end and answers the offset there.
    virtual uint64_t SeekToEndofFile();
    virtual void Truncate(uint64_t offset);
    virtual void Synchronize();
    virtual void Close();

    int32_t FileDescriptor() const;
    uint64_t Offset() const;
    void Offset(uint64_t offset);

    framework::String ClassName() const override { return "Cocoa.NSFileHandle"; }

private:
    static framework::Ref<NSFileHandle> NewNSFileHandle(objc::Id handle);
    static framework::Ref<NSFileHandle> opened(const char* selector, const framework::String& path);
    static framework::Ref<NSFileHandle> standard(const char* selector);
    framework::Ref<NSData> data(objc::Id answer) const;
};

}  // namespace Cocoa
