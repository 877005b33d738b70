/*
 * Presents Foundation's input and output streams as read and write stream references: the calls
 * check their arguments and pass them on as messages, through helpers that serve both directions.
 * Reading and writing look at the stream's status first, so a stream must be opened before bytes
 * can move. A separate part ties a caller's buffer to the life of a stream: a small keeper object
 * sits among the stream's properties, and its deallocation looks up the caller's release callback
 * in a locked table and runs it.
 */
#include "platform/corefoundation/CFStream.h"

#include <climits>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Owned.h"

using namespace corefoundation;

namespace {

constexpr const char* kKeeperClass = "CorvaneStreamKeeper";

// The reference from take() is not given back, as the keys are globals that last as long as the
// process.
CFStringRef propertyKey(const char* name) { return fromId<CFStringRef>(objc::toNSString(name).take()); }

// What to call once a stream is gone. release is not null here, because
// CorvaneCFStreamKeepUntilDestroyed returns before making an entry without one.
struct Keeper {
    void* info;
    void (*release)(void*);
};

// Streams are made and released on any thread; a keeper's release runs once the lock is given back.
struct Keepers {
    std::mutex lock;
    std::unordered_map<objc::Id, Keeper> table;
};

Keepers& keepers() {
    static auto& kept = *new Keepers;  // keepers are still released while statics go
    return kept;
}

// Dealloc hook of the keeper class. The callback must run outside the lock because it may destroy
// another stream, which would come back here for the same mutex.
void releaseState(objc::Id self) {
    Keeper keeper{};
    {
        std::lock_guard guard(keepers().lock);
        auto at = keepers().table.find(self);
        if (at == keepers().table.end()) return;
        keeper = at->second;
        keepers().table.erase(at);
    }
    keeper.release(keeper.info);
}

// The static's initialiser registers the class once, even when threads race; a class already known
// under the name is used instead of registering a second.
objc::ClassRef keeperClass() {
    static objc::ClassRef cls = [] {
        if (objc::ClassRef existing = objc::lookUpClass(kKeeperClass)) return existing;
        objc::ClassBuilder builder(objc::lookUpClass("NSObject"), kKeeperClass);
        builder.AddDealloc<&releaseState>();
        return builder.Register();
    }();
    return cls;
}

// GSFileOutputStream is GNUstep's class for output to files; CFWriteStreamSetProperty uses this
// test to refuse the append flag on other streams.
bool isFileStream(objc::Id stream) {
    return objc::send<objc::BOOL>(stream, "isKindOfClass:", objc::lookUpClass("GSFileOutputStream"));
}

CFErrorRef copyError(const void* stream) {
    if (!stream) return nullptr;
    return guarded(nullptr, [&] { return fromId<CFErrorRef>(copied(toId(stream), "streamError")); });
}

CFTypeRef copyProperty(const void* stream, CFStringRef key) {
    if (!stream || !key) return nullptr;
    return guarded(nullptr, [&]() -> CFTypeRef {
        objc::AutoreleasePool pool;
        // Retained before the pool drains, so the value outlives it, and that reference is the
        // caller's to release. A key without a value gives null, since a message to nil returns
        // nil.
        return objc::send<objc::Id>(objc::send<objc::Id>(toId(stream), "propertyForKey:", toId(key)), "retain");
    });
}

Boolean setProperty(const void* stream, CFStringRef key, CFTypeRef value) {
    if (!stream || !key) return 0;
    return guarded(0, [&] {
        return yes(objc::send<objc::BOOL>(toId(stream), "setProperty:forKey:", toId(value), toId(key)));
    });
}

// Opens the stream: Foundation's streams autorelease as they open, and the caller may have no pool.
void openStream(const void* stream) {
    guarded([&] {
        objc::AutoreleasePool pool;
        objc::send(toId(stream), "open");
    });
}

void closeStream(const void* stream) {
    if (stream) guarded([&] { objc::send(toId(stream), "close"); });
}

// A null stream counts as 0, not open. The cast needs no translation, as both sets of codes are
// the same.
CFStreamStatus statusOf(const void* stream) {
    if (!stream) return 0;
    return guarded(kCFStreamStatusError, [&] {
        return static_cast<CFStreamStatus>(objc::send<objc::NSUInteger>(toId(stream), "streamStatus"));
    });
}

}  // namespace

extern "C" {

const CFStringRef kCFStreamPropertyAppendToFile = propertyKey("kCFStreamPropertyAppendToFile");
// This key and the file offset's bear the names of Foundation's own stream keys, so they are
// handed to propertyForKey: unchanged.
const CFStringRef kCFStreamPropertyDataWritten = propertyKey("NSStreamDataWrittenToMemoryStreamKey");
const CFStringRef kCFStreamPropertyFileCurrentOffset = propertyKey("NSStreamFileCurrentOffsetKey");
const CFStringRef kCFStreamPropertySocketNativeHandle = propertyKey("kCFStreamPropertySocketNativeHandle");
const CFStringRef kCFStreamPropertySocketRemoteHostName = propertyKey("kCFStreamPropertySocketRemoteHostName");
const CFStringRef kCFStreamPropertySocketRemotePortNumber = propertyKey("kCFStreamPropertySocketRemotePortNumber");

CFTypeID CFReadStreamGetTypeID(void) { return kTypeReadStream; }
CFTypeID CFWriteStreamGetTypeID(void) { return kTypeWriteStream; }

// A file is read through its descriptor, whatever the bytes of its path, and only when it is a regular file:
// a FIFO, a device or a folder fails the open at once instead of blocking or reading for ever.
CFReadStreamRef CFReadStreamCreateWithFile(CFAllocatorRef, CFURLRef url) {
    return guarded(nullptr, [&]() -> CFReadStreamRef {
        if (!url || !objc::send<objc::BOOL>(toId(url), "isFileURL")) return nullptr;
        uint8_t path[PATH_MAX];
        // Fails for a path that does not fit in PATH_MAX bytes with its terminator.
        if (!CFURLGetFileSystemRepresentation(url, 1, path, sizeof path)) return nullptr;
        return CorvaneCFReadStreamCreateWithFilePath(reinterpret_cast<const char*>(path));
    });
}

CFReadStreamRef CFReadStreamCreateWithBytesNoCopy(CFAllocatorRef, const uint8_t* bytes, CFIndex length, CFAllocatorRef) {
    // Null bytes are accepted with a length of 0, which makes an empty stream.
    if (length < 0 || (!bytes && length > 0)) return nullptr;
    return guarded(nullptr, [&] {
        // freeWhenDone is NO and the data uses the bytes in place, so they must stay until the
        // stream is gone; CorvaneCFStreamKeepUntilDestroyed can tie their release to that moment.
        objc::Owned data(create("NSData", "initWithBytesNoCopy:length:freeWhenDone:", static_cast<const void*>(bytes),
                                static_cast<objc::NSUInteger>(length), objc::BOOL{0}));
        return fromId<CFReadStreamRef>(create("NSInputStream", "initWithData:", data.get()));
    });
}

CFWriteStreamRef CFWriteStreamCreateWithFile(CFAllocatorRef, CFURLRef url) {
    return guarded(nullptr, [&]() -> CFWriteStreamRef {
        // A null URL takes the same way out as one that gives no path: an empty string.
        std::string path = url ? gnustep::FilePath(toId(url)) : "";
        if (path.empty()) return nullptr;
        objc::Owned file = objc::toNSString(path);
        // Starts out replacing the file's contents; CFWriteStreamSetProperty can switch it to
        // appending until the stream is opened.
        return fromId<CFWriteStreamRef>(create("NSOutputStream", "initToFileAtPath:append:", file.get(), objc::BOOL{0}));
    });
}

CFWriteStreamRef CFWriteStreamCreateWithBuffer(CFAllocatorRef, uint8_t* buffer, CFIndex capacity) {
    // Tested before the cast to unsigned, where -1 would become a huge capacity.
    if (capacity < 0 || (!buffer && capacity > 0)) return nullptr;
    return guarded(nullptr, [&] {
        return fromId<CFWriteStreamRef>(create("NSOutputStream", "initToBuffer:capacity:", static_cast<void*>(buffer),
                                               static_cast<objc::NSUInteger>(capacity)));
    });
}

CFWriteStreamRef CFWriteStreamCreateWithAllocatedBuffers(CFAllocatorRef, CFAllocatorRef) {
    return guarded(nullptr, [] { return fromId<CFWriteStreamRef>(create("NSOutputStream", "initToMemory")); });
}

Boolean CFReadStreamOpen(CFReadStreamRef stream) {
    if (!stream) return 0;
    openStream(stream);
    // The open message returns nothing, so the status tells how it went; a stream still opening
    // (1) counts as a success.
    return CFReadStreamGetStatus(stream) != kCFStreamStatusError;
}

void CFReadStreamClose(CFReadStreamRef stream) { closeStream(stream); }

CFStreamStatus CFReadStreamGetStatus(CFReadStreamRef stream) { return statusOf(stream); }

CFErrorRef CFReadStreamCopyError(CFReadStreamRef stream) { return copyError(stream); }

Boolean CFReadStreamHasBytesAvailable(CFReadStreamRef stream) {
    if (!stream) return 0;
    return guarded(0, [&] { return yes(objc::send<objc::BOOL>(toId(stream), "hasBytesAvailable")); });
}

CFIndex CFReadStreamRead(CFReadStreamRef stream, uint8_t* buffer, CFIndex length) {
    if (!stream || !buffer || length < 0) return -1;
    CFStreamStatus status = CFReadStreamGetStatus(stream);
    // At end is 5, outside the range accepted below, so it has to be answered first to give 0 and
    // not -1.
    if (status == kCFStreamStatusAtEnd) return 0;
    // Lets open (2) and reading (3) through; not open (0), opening (1), closed (6) and error (7)
    // give -1 without a read.
    if (status < kCFStreamStatusOpen || status > kCFStreamStatusReading) return -1;
    return guarded(-1, [&] {
        return static_cast<CFIndex>(objc::send<objc::NSInteger>(toId(stream), "read:maxLength:", static_cast<void*>(buffer),
                                                                static_cast<objc::NSUInteger>(length)));
    });
}

CFTypeRef CFReadStreamCopyProperty(CFReadStreamRef stream, CFStringRef key) { return copyProperty(stream, key); }
Boolean CFReadStreamSetProperty(CFReadStreamRef stream, CFStringRef key, CFTypeRef value) {
    return setProperty(stream, key, value);
}

Boolean CFWriteStreamOpen(CFWriteStreamRef stream) {
    if (!stream) return 0;
    openStream(stream);
    return CFWriteStreamGetStatus(stream) != kCFStreamStatusError;
}

void CFWriteStreamClose(CFWriteStreamRef stream) { closeStream(stream); }

CFStreamStatus CFWriteStreamGetStatus(CFWriteStreamRef stream) { return statusOf(stream); }

CFErrorRef CFWriteStreamCopyError(CFWriteStreamRef stream) { return copyError(stream); }

Boolean CFWriteStreamCanAcceptBytes(CFWriteStreamRef stream) {
    if (!stream) return 0;
    return guarded(0, [&] { return yes(objc::send<objc::BOOL>(toId(stream), "hasSpaceAvailable")); });
}

CFIndex CFWriteStreamWrite(CFWriteStreamRef stream, const uint8_t* buffer, CFIndex length) {
    if (!stream || (!buffer && length > 0) || length < 0) return -1;
    CFStreamStatus status = CFWriteStreamGetStatus(stream);
    // Lets 2 to 4 through, so a stream at its end (5) gives -1 here, where reading gives 0.
    if (status < kCFStreamStatusOpen || status > kCFStreamStatusWriting) return -1;
    // Comes after the status test, so an empty write to a closed stream is still -1.
    if (length == 0) return 0;
    return guarded(-1, [&] {
        return static_cast<CFIndex>(objc::send<objc::NSInteger>(toId(stream), "write:maxLength:",
                                                                static_cast<const void*>(buffer),
                                                                static_cast<objc::NSUInteger>(length)));
    });
}

CFTypeRef CFWriteStreamCopyProperty(CFWriteStreamRef stream, CFStringRef key) { return copyProperty(stream, key); }

Boolean CFWriteStreamSetProperty(CFWriteStreamRef stream, CFStringRef key, CFTypeRef value) {
    if (!stream || !key) return 0;
    if (!CFEqual(key, kCFStreamPropertyAppendToFile)) return setProperty(stream, key, value);
    // Foundation's file stream takes its append flag only at creation; it is set before the file opens.
    if (CFWriteStreamGetStatus(stream) != kCFStreamStatusNotOpen) return 0;
    return guarded(0, [&]() -> Boolean {
        if (!isFileStream(toId(stream))) return 0;
        // Key-value coding finds the member by its name and unboxes the value, which is why a
        // Boolean or number object is expected.
        objc::send(toId(stream), "setValue:forKey:", toId(value), objc::toNSString("shouldAppend").get());
        return 1;
    });
}

// The stream owns the keeper through its properties, and the table leads from the keeper to info.
// The property key is the same for each call, so a stream has room for one keeper: a second would
// push out the first and release its info early.
void CorvaneCFStreamKeepUntilDestroyed(CFTypeRef stream, void* info, void (*release)(void*)) {
    if (!release) return;
    if (!stream) {
        // With no stream to wait for, info is released at once, so a caller that passes a release
        // callback need not free info itself here.
        release(info);
        return;
    }
    guarded([&] {
        // Drains before the function returns, so autoreleased references from the property calls
        // do not keep the keeper alive after its stream.
        objc::AutoreleasePool pool;
        objc::Owned keeper(objc::send<objc::Id>(objc::send<objc::Id>(keeperClass(), "alloc"), "init"));
        {
            std::lock_guard guard(keepers().lock);
            // Entered before the stream sees the keeper, so its deallocation finds the entry
            // whenever it comes.
            keepers().table[keeper.get()] = {info, release};
        }
        objc::Owned key = objc::toNSString("CorvaneStreamKeeper");
        objc::send<objc::BOOL>(toId(stream), "setProperty:forKey:", keeper.get(), key.get());
        // Reading the property back and comparing addresses shows whether the stream kept this
        // very keeper. If it did, the local reference can go and the stream's remains.
        if (objc::send<objc::Id>(toId(stream), "propertyForKey:", key.get()) == keeper.get()) return;
        // Foundation's output streams keep no properties before they open: their property table is set instead.
        objc::Id table = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionaryWithObject:forKey:",
                                              keeper.get(), key.get());
        // Replaces the whole property table by key-value coding with one that holds just the
        // keeper, so it belongs to the stage at which the stream has no properties to lose.
        objc::send(toId(stream), "setValue:forKey:", table, objc::toNSString("properties").get());
    });
}

}  // extern "C"
