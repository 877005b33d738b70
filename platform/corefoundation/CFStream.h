#pragma once
#include "platform/corefoundation/CFSocket.h"
#include "platform/corefoundation/CFURL.h"

#ifdef __cplusplus
extern "C" {
#endif

// Streams are Foundation's NSInputStream and NSOutputStream; their status codes are Foundation's, which
// are the platform's (0 not open … 7 error).
typedef struct __CFReadStream* CFReadStreamRef;
typedef struct __CFWriteStream* CFWriteStreamRef;
typedef CFIndex CFStreamStatus;
enum {
    kCFStreamStatusNotOpen = 0,
    kCFStreamStatusOpening,
    kCFStreamStatusOpen,
    kCFStreamStatusReading,
    kCFStreamStatusWriting,
    kCFStreamStatusAtEnd,
    kCFStreamStatusClosed,
    kCFStreamStatusError
};

extern const CFStringRef kCFStreamPropertyAppendToFile;
extern const CFStringRef kCFStreamPropertyDataWritten;
extern const CFStringRef kCFStreamPropertyFileCurrentOffset;
extern const CFStringRef kCFStreamPropertySocketNativeHandle;
extern const CFStringRef kCFStreamPropertySocketRemoteHostName;
extern const CFStringRef kCFStreamPropertySocketRemotePortNumber;

CFTypeID CFReadStreamGetTypeID(void);
CFTypeID CFWriteStreamGetTypeID(void);
// NULL for a URL that names no file.
CFReadStreamRef CFReadStreamCreateWithFile(CFAllocatorRef allocator, CFURLRef url);
// Reads the bytes in place; with kCFAllocatorNull as the deallocator the stream never frees them.
CFReadStreamRef CFReadStreamCreateWithBytesNoCopy(CFAllocatorRef allocator, const uint8_t* bytes, CFIndex length,
                                                  CFAllocatorRef bytesDeallocator);
CFWriteStreamRef CFWriteStreamCreateWithFile(CFAllocatorRef allocator, CFURLRef url);
CFWriteStreamRef CFWriteStreamCreateWithBuffer(CFAllocatorRef allocator, uint8_t* buffer, CFIndex capacity);
// The bytes written are in kCFStreamPropertyDataWritten.
CFWriteStreamRef CFWriteStreamCreateWithAllocatedBuffers(CFAllocatorRef allocator, CFAllocatorRef bufferAllocator);
// Streams over a new stream socket that connects to the host (a name or a numeric address) when the
// first of them opens (a failed connection fails that open) and closes when both are gone.
void CFStreamCreatePairWithSocketToHost(CFAllocatorRef allocator, CFStringRef host, uint32_t port,
                                        CFReadStreamRef* readStream, CFWriteStreamRef* writeStream);
// Streams over a socket the caller made and still owns: closing them leaves it open. Reads and writes
// of every socket stream block; their socket properties are the descriptor (as data) and, for an
// Internet peer, the host's name (the one asked for, else the numeric address) and port.
void CFStreamCreatePairWithSocket(CFAllocatorRef allocator, CFSocketNativeHandle sock, CFReadStreamRef* readStream,
                                  CFWriteStreamRef* writeStream);
// Streams over a new socket that connects to the signature's address when the first of them opens (a
// failed connection fails that open) and closes when both are gone. Socket type 0 means a stream socket.
void CFStreamCreatePairWithPeerSocketSignature(CFAllocatorRef allocator, const CFSocketSignature* signature,
                                               CFReadStreamRef* readStream, CFWriteStreamRef* writeStream);

Boolean CFReadStreamOpen(CFReadStreamRef stream);
void CFReadStreamClose(CFReadStreamRef stream);
CFStreamStatus CFReadStreamGetStatus(CFReadStreamRef stream);
CFErrorRef CFReadStreamCopyError(CFReadStreamRef stream);
Boolean CFReadStreamHasBytesAvailable(CFReadStreamRef stream);
// The count read, 0 at the end, -1 on error.
CFIndex CFReadStreamRead(CFReadStreamRef stream, uint8_t* buffer, CFIndex length);
CFTypeRef CFReadStreamCopyProperty(CFReadStreamRef stream, CFStringRef key);
Boolean CFReadStreamSetProperty(CFReadStreamRef stream, CFStringRef key, CFTypeRef value);

Boolean CFWriteStreamOpen(CFWriteStreamRef stream);
void CFWriteStreamClose(CFWriteStreamRef stream);
CFStreamStatus CFWriteStreamGetStatus(CFWriteStreamRef stream);
CFErrorRef CFWriteStreamCopyError(CFWriteStreamRef stream);
Boolean CFWriteStreamCanAcceptBytes(CFWriteStreamRef stream);
CFIndex CFWriteStreamWrite(CFWriteStreamRef stream, const uint8_t* buffer, CFIndex length);
CFTypeRef CFWriteStreamCopyProperty(CFWriteStreamRef stream, CFStringRef key);
// kCFStreamPropertyAppendToFile is honoured before the stream is opened.
Boolean CFWriteStreamSetProperty(CFWriteStreamRef stream, CFStringRef key, CFTypeRef value);

// The stream keeps info until it is destroyed, then calls release(info): how a caller's buffer lives
// exactly as long as the native stream over it.
void CorvaneCFStreamKeepUntilDestroyed(CFTypeRef stream, void* info, void (*release)(void* info));

// A read stream over the regular file at the path, whatever its bytes, opened when the stream opens;
// anything but a regular file fails the open. How CFReadStreamCreateWithFile reads a file.
CFReadStreamRef CorvaneCFReadStreamCreateWithFilePath(const char* path);

#ifdef __cplusplus
}
#endif
