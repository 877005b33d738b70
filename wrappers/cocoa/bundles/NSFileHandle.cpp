/*
 * Opens native file handles from a descriptor, a path or a standard stream, and passes reads,
 * writes, seeks and closing on to them. Path and stream factories go through opened() and
 * standard(), which share one wrapping step; what is read goes through data(). The file position
 * lives in the native handle, so reads, writes and offset changes made through one wrapper affect
 * the next call.
 */
#include "wrappers/cocoa/bundles/NSFileHandle.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// The initialiser is there for its effect: it pairs the native class name with this wrapper type
// during static initialisation.
const bool registered = RegisterWrapper<NSFileHandle>("NSFileHandle");
}  // namespace

using framework::Ref;
using objc::Id;

// With closeOnDealloc true, the descriptor closes when the native handle is deallocated. That is
// when its last reference goes, which may be later than the end of this wrapper.
void NSFileHandle::Constructor(int32_t fileDescriptor, bool closeOnDealloc) {
    Id allocated = Allocate(framework::String("NSFileHandle"));
    NSObject::Constructor(InitializeWith(allocated, "initWithFileDescriptor:closeOnDealloc:", static_cast<int>(fileDescriptor),
                                         static_cast<objc::BOOL>(closeOnDealloc)),
                          true);
}

// The class's handles belong to the platform: the wrapper retains its own reference.
Ref<NSFileHandle> NSFileHandle::NewNSFileHandle(Id handle) { return WrapUnowned<NSFileHandle>(handle); }

// The selector must take exactly one string argument, the path; standard() is for those that take
// none. The native path lives until the handle has been answered and wrapped.
Ref<NSFileHandle> NSFileHandle::opened(const char* selector, const framework::String& path) {
    objc::Owned nativePath = objc::toNSString(path);
    return NewNSFileHandle(objc::send<Id>(NSClassFromString("NSFileHandle"), selector, nativePath.get()));
}

Ref<NSFileHandle> NSFileHandle::standard(const char* selector) {
    return NewNSFileHandle(objc::send<Id>(NSClassFromString("NSFileHandle"), selector));
}

Ref<NSFileHandle> NSFileHandle::NewReadHandle(const framework::String& path) { return opened("fileHandleForReadingAtPath:", path); }
Ref<NSFileHandle> NSFileHandle::NewWriteHandle(const framework::String& path) { return opened("fileHandleForWritingAtPath:", path); }

Ref<NSFileHandle> NSFileHandle::NewReadWriteHandle(const framework::String& path) {
    return opened("fileHandleForUpdatingAtPath:", path);
}

Ref<NSFileHandle> NSFileHandle::Null() { return standard("fileHandleWithNullDevice"); }
Ref<NSFileHandle> NSFileHandle::Stdin() { return standard("fileHandleWithStandardInput"); }
Ref<NSFileHandle> NSFileHandle::Stdout() { return standard("fileHandleWithStandardOutput"); }
Ref<NSFileHandle> NSFileHandle::Stderr() { return standard("fileHandleWithStandardError"); }

// New makes a wrapper even around nil, unlike the WrapUnowned used for handles, so callers of the
// read methods can use the result without testing the reference. The false says that the answer is
// not owned yet.
Ref<NSData> NSFileHandle::data(Id answer) const { return framework::New<NSData>(answer, false); }

Ref<NSData> NSFileHandle::AvailableData() { return data(objc::send<Id>(id(), "availableData")); }

// A length of 4096 goes as it is, while -1 becomes 4294967295.
Ref<NSData> NSFileHandle::Read(int32_t length) {
    // GNUstep takes the length as 32 bits, as the library's platform did: the bits go unchanged.
    return data(objc::send<Id>(id(), "readDataOfLength:", static_cast<uint32_t>(length)));
}

Ref<NSData> NSFileHandle::ReadAll() { return data(objc::send<Id>(id(), "readDataToEndOfFile")); }

void NSFileHandle::Write(const Ref<NSData>& data) {
    // Both an empty reference and a wrapper of nil end here, the reference being tested before it
    // is used.
    if (!data || data->Operator_Compare(nullptr) == 0) return;
    objc::send(id(), "writeData:", data->id());
}

uint64_t NSFileHandle::SeekToEndofFile() { return objc::send<uint64_t>(id(), "seekToEndOfFile"); }
void NSFileHandle::Truncate(uint64_t offset) { objc::send(id(), "truncateFileAtOffset:", offset); }
void NSFileHandle::Synchronize() { objc::send(id(), "synchronizeFile"); }
// Only the native file is closed; the wrapper goes on holding its handle object.
void NSFileHandle::Close() { objc::send(id(), "closeFile"); }

int32_t NSFileHandle::FileDescriptor() const { return objc::send<int>(id(), "fileDescriptor"); }
uint64_t NSFileHandle::Offset() const { return objc::send<uint64_t>(id(), "offsetInFile"); }
// Setting the offset is a seek: it moves the position from which the next read or write starts.
void NSFileHandle::Offset(uint64_t offset) { objc::send(id(), "seekToFileOffset:", offset); }

}  // namespace Cocoa
