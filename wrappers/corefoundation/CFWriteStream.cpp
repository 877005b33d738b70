/*
 * Wraps a platform write stream made from a socket, a file URL or a memory block, and forwards
 * opening, writing and closing to it. The reference is tested before each platform call on the
 * stream, so a wrapper without one answers false, -1, nil or 0. A stream has to be opened before
 * it takes bytes, and the destructor closes a stream the wrapper owns.
 */
#include "wrappers/corefoundation/CFWriteStream.h"

#include <string>

#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/FrameworkExceptions.h"

namespace CoreFoundation {

CFWriteStream::CFWriteStream(CFSocketNativeHandle socket) {
    ::CFWriteStreamRef write = nullptr;
    ::CFStreamCreatePairWithSocket(nullptr, socket.socket, nullptr, &write);
    Constructor(write, true);
}

CFWriteStream::CFWriteStream(const framework::Ref<CFURL>& url, bool append) {
    if (!url) throw framework::NilObjectException("No URL");
    Constructor(::CFWriteStreamCreateWithFile(nullptr, static_cast<CFURLRef>(url->Reference())), true);
    // Appending is decided when the file is opened, so the property is set here, before a caller
    // can reach Open.
    if (append && ref()) ::CFWriteStreamSetProperty(ref(), kPropertyAppendToFile(), kCFBooleanTrue);
}

CFWriteStream::CFWriteStream(const framework::Ref<framework::MemoryBlock>& buffer) {
    if (!buffer) throw framework::NilObjectException("No memory block");
    Constructor(::CFWriteStreamCreateWithBuffer(nullptr, buffer->Data(), static_cast<CFIndex>(buffer->Size())), true);
    // The platform stream writes into this memory without copying or retaining it, so the block
    // has to live as long as the stream.
    KeepBlock(buffer);
}

CFWriteStream::~CFWriteStream() {
    // An exception leaving a destructor would end the program, so it is stopped here. A stream
    // owned elsewhere is left open for its owner.
    try {
        if (OwnsStream()) Close();
    } catch (...) {
        // Closing is tidying up; the reference is released by the root either way.
    }
}

bool CFWriteStream::Open() { return ref() && ::CFWriteStreamOpen(ref()); }

void CFWriteStream::Close() {
    if (ref()) ::CFWriteStreamClose(ref());
}

bool CFWriteStream::IsReady() const { return ref() && ::CFWriteStreamCanAcceptBytes(ref()); }

int32_t CFWriteStream::Write(const framework::String& data) {
    if (!ref()) return -1;
    std::string bytes = data.Bytes();
    // The platform may take fewer bytes than offered, say 4 of 10; there is no loop here, so the
    // caller compares the count and sends the rest.
    return static_cast<int32_t>(
        ::CFWriteStreamWrite(ref(), reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
}

framework::Ref<CFType> CFWriteStream::GetProperty(const framework::String& key) const {
    if (!ref()) return nullptr;
    framework::CFStringRef name(key);
    CFTypeRef value = ::CFWriteStreamCopyProperty(ref(), name);
    // A Copy function hands over a reference, hence the ownership flag of true.
    return value.value ? CFType::NewObject(value, true, 0) : nullptr;
}

bool CFWriteStream::SetProperty(const framework::String& key, const framework::Ref<CFType>& value) {
    if (!value) throw framework::NilObjectException("No property value");
    framework::CFStringRef name(key);
    return ref() && ::CFWriteStreamSetProperty(ref(), name, value->Reference());
}

int32_t CFWriteStream::Event_GetStatus() const { return ref() ? static_cast<int32_t>(::CFWriteStreamGetStatus(ref())) : 0; }

CFTypeID CFWriteStream::ClassID() {
    static const CFTypeID id = ::CFWriteStreamGetTypeID();
    return id;
}

}  // namespace CoreFoundation
