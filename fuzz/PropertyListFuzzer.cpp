// Feeds any bytes to the CoreFoundation layer's property-list readers: the binary reader directly in
// each mutability, and the public entry points that choose between it and the layer's XML reader.
// Every read must end in a list or in an error, exactly one of the two, and never in a crash; every list
// read is written again in both formats, under the same rule. Every read and write runs under
// AddressSanitizer, UndefinedBehaviorSanitizer and the leak checker.
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/corefoundation/BinaryPropertyList.h"
#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

using CoreFoundation::Owned;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void readBinary(const uint8_t* data, std::size_t size) {
    for (int mutability : {0, 1, 2}) {
        std::string error;
        objc::Owned list = corefoundation::ReadBinaryPropertyList(data, size, mutability, error);
        require((list.get() == nullptr) != error.empty());
    }
}

// Every list read can be handed to the writers, which must answer bytes or an error, exactly one of the two;
// what they write, the readers read again in the same format.
void write(CFPropertyListRef list) {
    for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
        CFErrorRef error = nullptr;
        Owned<CFDataRef> written(CFPropertyListCreateData(nullptr, list, format, 0, &error));
        Owned<CFErrorRef> ownedError(error);
        require((written.get() == nullptr) != (error == nullptr));
        if (!written.get()) continue;
        CFPropertyListFormat found = 0;
        Owned<CFPropertyListRef> back(CFPropertyListCreateWithData(nullptr, written.get(), 0, &found, nullptr));
        require(back.get() && found == format);
    }
}

void checkRead(CFPropertyListRef list, CFErrorRef error, CFPropertyListFormat format) {
    Owned<CFPropertyListRef> owned(list);
    Owned<CFErrorRef> ownedError(error);
    require((list == nullptr) != (error == nullptr));
    require(!list || format == kCFPropertyListXMLFormat_v1_0 || format == kCFPropertyListBinaryFormat_v1_0);
    if (list) write(list);
}

void readData(const uint8_t* data, std::size_t size) {
    Owned<CFDataRef> bytes(CFDataCreate(nullptr, data, static_cast<CFIndex>(size)));
    for (CFOptionFlags options : {kCFPropertyListImmutable, kCFPropertyListMutableContainers, kCFPropertyListMutableContainersAndLeaves}) {
        CFErrorRef error = nullptr;
        CFPropertyListFormat format = 0;
        CFPropertyListRef list = CFPropertyListCreateWithData(nullptr, bytes.get(), options, &format, &error);
        checkRead(list, error, format);
    }
}

// The plug-in scan's road: the list read from an open stream to its end.
void readStream(const uint8_t* data, std::size_t size) {
    Owned<CFReadStreamRef> stream(CFReadStreamCreateWithBytesNoCopy(nullptr, data, static_cast<CFIndex>(size), kCFAllocatorNull));
    require(CFReadStreamOpen(stream.get()));
    CFErrorRef error = nullptr;
    CFPropertyListFormat format = 0;
    CFPropertyListRef list = CFPropertyListCreateWithStream(nullptr, stream.get(), 0, kCFPropertyListImmutable, &format, &error);
    checkRead(list, error, format);
    CFReadStreamClose(stream.get());
}

void readEntryPoints(const uint8_t* data, std::size_t size) {
    readData(data, size);
    readStream(data, size);
}

// Foundation's classes keep one-time objects from +initialize where the leak checker cannot follow;
// making them before the first input, with the checker off, keeps them out of every report.
void initialiseFoundation() {
    __lsan::ScopedDisabler disabled;
    objc::AutoreleasePool pool;
    for (const char* name : {"NSObject", "NSString", "NSMutableString", "NSNumber", "NSArray", "NSMutableArray", "NSDictionary",
                             "NSMutableDictionary", "NSData", "NSMutableData", "NSDate", "NSException", "NSError",
                             "NSPropertyListSerialization", "NSInputStream", "NSCharacterSet"})
        objc::send<objc::ClassRef>(objc::lookUpClass(name), "class");
    const char xml[] = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><integer>1</integer></dict></plist>";
    readEntryPoints(reinterpret_cast<const uint8_t*>(xml), sizeof xml - 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initialiseFoundation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    objc::AutoreleasePool pool;
    readBinary(data, size);
    readEntryPoints(data, size);
    return 0;
}
