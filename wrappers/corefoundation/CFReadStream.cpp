/*
 * Wraps a native read stream made from a socket, a file URL or a caller's memory block. The
 * constructors here create the native stream and hand it to Constructor as owned, which is what
 * later makes the destructor close it. Callers open the stream, then call Read until it delivers
 * no bytes or fails. A wrapper without a stream answers false, nil or 0 instead of calling the
 * platform.
 */
#include "wrappers/corefoundation/CFReadStream.h"

#include <algorithm>
#include <string>

#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

CFReadStream::CFReadStream(CFSocketNativeHandle socket) {
    ::CFReadStreamRef read = nullptr;
    ::CFStreamCreatePairWithSocket(nullptr, socket.socket, &read, nullptr);
    // Only the read half was asked for, so this is the one reference to take over.
    Constructor(read, true);
}

CFReadStream::CFReadStream(const framework::Ref<CFURL>& url) {
    if (!url) throw framework::NilObjectException("No URL");
    Constructor(::CFReadStreamCreateWithFile(nullptr, static_cast<CFURLRef>(url->Reference())), true);
}

CFReadStream::CFReadStream(const framework::Ref<framework::MemoryBlock>& data) {
    if (!data) throw framework::NilObjectException("No memory block");
    // The stream reads the block's bytes in place, and the null allocator keeps the platform from
    // freeing memory that belongs to the block.
    Constructor(::CFReadStreamCreateWithBytesNoCopy(nullptr, data->Data(), static_cast<CFIndex>(data->Size()),
                                                    static_cast<CFAllocatorRef>(kCFAllocatorNull())),
                true);
    // Must follow Constructor, because the block is tied to the stream that Reference() returns by
    // then.
    KeepBlock(data);
}

// Closing happens here because a virtual call made from a base class destructor would no longer
// reach this class's Close.
CFReadStream::~CFReadStream() {
    try {
        if (OwnsStream()) Close();
    } catch (...) {
        // Closing is tidying up; the reference is released by the root either way.
    }
}

bool CFReadStream::Open() { return ref() && ::CFReadStreamOpen(ref()); }

void CFReadStream::Close() {
    if (ref()) ::CFReadStreamClose(ref());
}

bool CFReadStream::HasDataAvailable() const { return ref() && ::CFReadStreamHasBytesAvailable(ref()); }

bool CFReadStream::Read(int32_t maxLength, framework::String& data) {
    // At least one byte is asked for, so a count of 0 means the end of the stream and not an empty
    // request.
    std::string bytes(static_cast<std::size_t>(std::max(maxLength, 1)), '\0');
    // A null stream counts as -1 and so takes the same path as a read error.
    CFIndex count = ref() ? ::CFReadStreamRead(ref(), reinterpret_cast<uint8_t*>(bytes.data()), static_cast<CFIndex>(bytes.size())) : -1;
    if (count < 0) {
        data = "";
        return false;
    }
    // A short read is normal: with maxLength 100 and 30 bytes delivered, the buffer shrinks to 30.
    // At the end it shrinks to nothing and the answer is still True.
    bytes.resize(static_cast<std::size_t>(count));
    data = framework::String::FromBytes(bytes, nullptr);
    return true;
}

framework::Ref<CFType> CFReadStream::GetProperty(const framework::String& key) const {
    if (!ref()) return nullptr;
    framework::CFStringRef name(key);
    CFTypeRef value = ::CFReadStreamCopyProperty(ref(), name);
    // A Copy function gives the caller a count of its own, so the wrapper is made as owner and
    // releases it.
    return value.value ? CFType::NewObject(value, true, 0) : nullptr;
}

bool CFReadStream::SetProperty(const framework::String& key, const framework::Ref<CFType>& value) {
    if (!value) throw framework::NilObjectException("No property value");
    framework::CFStringRef name(key);
    return ref() && ::CFReadStreamSetProperty(ref(), name, value->Reference());
}

// For a null stream 0 is the platform's not-open status, so IsOpen, IsAtEnd and HadError are all
// false.
int32_t CFReadStream::Event_GetStatus() const { return ref() ? static_cast<int32_t>(::CFReadStreamGetStatus(ref())) : 0; }

CFTypeID CFReadStream::ClassID() {
    static const CFTypeID id = ::CFReadStreamGetTypeID();
    return id;
}

}  // namespace CoreFoundation
