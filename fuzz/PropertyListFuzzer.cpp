// Feeds any bytes to the CoreFoundation layer's property-list readers: the binary reader directly in
// each mutability, and the public entry points that choose between it and the layer's XML reader.
// Every read must end in a list or in an error, exactly one of the two, and never in a crash; every list
// read is written again in both formats, under the same rule. Every read and write runs under
// AddressSanitizer, UndefinedBehaviorSanitizer and the leak checker.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/corefoundation/BinaryPropertyList.h"
#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"

using CoreFoundation::Owned;
using fuzz::Require;

namespace {

void readBinary(const uint8_t* data, std::size_t size) {
    for (int mutability : {0, 1, 2}) {
        std::string error;
        objc::Owned list = corefoundation::ReadBinaryPropertyList(data, size, mutability, error);
        Require((list.get() == nullptr) != error.empty());
    }
}

// Every list read can be handed to the writers, which must answer bytes or an error, exactly one of the two;
// what they write, the readers read again in the same format.
void write(CFPropertyListRef list) {
    for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
        CFErrorRef error = nullptr;
        Owned<CFDataRef> written(CFPropertyListCreateData(nullptr, list, format, 0, &error));
        Owned<CFErrorRef> ownedError(error);
        Require((written.get() == nullptr) != (error == nullptr));
        if (!written.get()) continue;
        CFPropertyListFormat found = 0;
        Owned<CFPropertyListRef> back(CFPropertyListCreateWithData(nullptr, written.get(), 0, &found, nullptr));
        Require(back.get() && found == format);
    }
}

void checkRead(CFPropertyListRef list, CFErrorRef error, CFPropertyListFormat format) {
    Owned<CFPropertyListRef> owned(list);
    Owned<CFErrorRef> ownedError(error);
    Require((list == nullptr) != (error == nullptr));
    Require(!list || format == kCFPropertyListXMLFormat_v1_0 || format == kCFPropertyListBinaryFormat_v1_0);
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
    Require(CFReadStreamOpen(stream.get()));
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

void run(const uint8_t* data, std::size_t size) {
    readBinary(data, size);
    readEntryPoints(data, size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSPropertyListSerialization", "NSInputStream"}, run,
                         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><integer>1</integer></dict></plist>");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
