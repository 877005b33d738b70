/*
 * Holds what read and write streams share: the ownership flag, the kept memory block and the ways
 * to make a connected pair. The public pair functions have the platform fill two native references
 * and pass them to HandOut, which wraps them for the caller. They only create the streams; opening
 * them is left to the caller. The flag set in Constructor is what a derived destructor asks for,
 * through OwnsStream, before it closes anything.
 */
#include "wrappers/corefoundation/CFStream.h"

#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/corefoundation/CFReadStream.h"
#include "wrappers/corefoundation/CFSocketSignature.h"
#include "wrappers/corefoundation/CFWriteStream.h"

namespace CoreFoundation {

void CFStream::Constructor(CFTypeRef ref, bool hasOwnership) {
    CFType::Constructor(ref, hasOwnership);
    // A null reference never counts as owned, even when hasOwnership is true, so a side the
    // platform did not make is not closed later.
    mOwnsStream = hasOwnership && ref.value;
}

void CFStream::KeepBlock(const framework::Ref<framework::MemoryBlock>& block) {
    mData = block;
    // The Ref on the heap is a second hold on the block that belongs to the native stream, and the
    // callback deletes it when that stream is destroyed. With mData alone, a native stream
    // retained elsewhere could outlive this wrapper and go on using memory already released.
    CorvaneCFStreamKeepUntilDestroyed(Reference(), new framework::Ref<framework::MemoryBlock>(block),
                                      [](void* held) { delete static_cast<framework::Ref<framework::MemoryBlock>*>(held); });
}

::CFStringRef CFStream::kPropertyAppendToFile() { return ::kCFStreamPropertyAppendToFile; }
::CFStringRef CFStream::kPropertyDataWritten() { return ::kCFStreamPropertyDataWritten; }
::CFStringRef CFStream::kPropertyFileCurrentOffset() { return ::kCFStreamPropertyFileCurrentOffset; }
::CFStringRef CFStream::kPropertySocketNativeHandle() { return ::kCFStreamPropertySocketNativeHandle; }
::CFStringRef CFStream::kPropertySocketRemoteHostName() { return ::kCFStreamPropertySocketRemoteHostName; }
::CFStringRef CFStream::kPropertySocketRemotePortNumber() { return ::kCFStreamPropertySocketRemotePortNumber; }

// Assigning drops the wrappers the caller's arguments held before. If one of them was the last
// reference to an owned stream, that stream is closed here.
void CFStream::HandOut(::CFReadStreamRef read, ::CFWriteStreamRef write, framework::Ref<CFReadStream>& readStream,
                       framework::Ref<CFWriteStream>& writeStream) {
    // Both are created references: the new wrappers take them over, one count each.
    readStream = framework::New<CFReadStream>(read, true);
    writeStream = framework::New<CFWriteStream>(write, true);
}

void CFStream::NewBoundPairFromHostAddress(const framework::String& host, int32_t port,
                                           framework::Ref<CFReadStream>& readStream,
                                           framework::Ref<CFWriteStream>& writeStream) {
    framework::CFStringRef name(host);
    ::CFReadStreamRef read = nullptr;
    ::CFWriteStreamRef write = nullptr;
    ::CFStreamCreatePairWithSocketToHost(nullptr, name, static_cast<uint32_t>(port), &read, &write);
    HandOut(read, write, readStream, writeStream);
}

// Both streams work on the one descriptor passed in, whereas the host and signature variants leave
// making the socket to the platform.
void CFStream::NewBoundPairFromNativeSocket(CFSocketNativeHandle socket, framework::Ref<CFReadStream>& readStream,
                                            framework::Ref<CFWriteStream>& writeStream) {
    ::CFReadStreamRef read = nullptr;
    ::CFWriteStreamRef write = nullptr;
    ::CFStreamCreatePairWithSocket(nullptr, socket.socket, &read, &write);
    HandOut(read, write, readStream, writeStream);
}

void CFStream::NewBoundPairFromSocket(const framework::Ref<CFSocketSignature>& signature,
                                      framework::Ref<CFReadStream>& readStream,
                                      framework::Ref<CFWriteStream>& writeStream) {
    // A nil signature raises here and an empty one in Reference(). Both happen before HandOut, so
    // the caller's two arguments then keep what they held.
    if (!signature) throw framework::NilObjectException("No socket signature");
    ::CFReadStreamRef read = nullptr;
    ::CFWriteStreamRef write = nullptr;
    ::CFStreamCreatePairWithPeerSocketSignature(nullptr, signature->Reference(), &read, &write);
    HandOut(read, write, readStream, writeStream);
}

bool CFStream::NewBoundPair(framework::Ref<CFReadStream>&, framework::Ref<CFWriteStream>&, int32_t) { return false; }

}  // namespace CoreFoundation
