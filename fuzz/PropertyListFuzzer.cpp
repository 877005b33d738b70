// Feeds any bytes to the CoreFoundation layer's property-list readers: the binary reader directly in
// each mutability, the public entry points that choose between it and the layer's XML and text readers, and
// Foundation's reader (NSPropertyListSerialization, and the collections' file readers over a file of the
// bytes), which reads binary and XML lists and GNUstep's text format through the layer's own readers.
// Every read must end in a list or in an error, exactly one of the two, and never in a crash; every list
// read is written again in both formats, under the same rule. Every read and write runs under
// AddressSanitizer, UndefinedBehaviorSanitizer and the leak checker.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/corefoundation/BinaryPropertyList.h"
#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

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
    Require(!list || format == kCFPropertyListXMLFormat_v1_0 || format == kCFPropertyListBinaryFormat_v1_0 ||
            format == kCFPropertyListOpenStepFormat);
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

// Foundation's reader answers a list or nil with an error, exactly one of the two, in every mutability.
void readFoundationData(const uint8_t* data, std::size_t size) {
    objc::Id bytes = gnustep::AutoreleasedData({reinterpret_cast<const char*>(data), size});
    for (objc::NSUInteger options : {0, 1, 2}) {
        objc::Id error = nullptr;
        CFPropertyListFormat format = 0;
        objc::Id list = objc::send<objc::Id>(objc::lookUpClass("NSPropertyListSerialization"),
                                             "propertyListWithData:options:format:error:", bytes, options, &format, &error);
        Require((list == nullptr) != (error == nullptr));
    }
}

// The collections' file readers over a file of the bytes: a collection of their kind or nil.
void readFoundationFiles(const uint8_t* data, std::size_t size) {
    std::string path = fuzz::ScratchFolder() + "/input.plist";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    objc::Id place = gnustep::AutoreleasedString(path);
    for (const char* kind : {"NSDictionary", "NSArray"}) {
        objc::Id read = objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass(kind), "alloc"), "initWithContentsOfFile:", place);
        Require(!read || (objc::send<objc::BOOL>(read, "isKindOfClass:", objc::lookUpClass(kind)) & 1));
        objc::send(read, "release");
    }
}

void run(const uint8_t* data, std::size_t size) {
    readBinary(data, size);
    readEntryPoints(data, size);
    readFoundationData(data, size);
    readFoundationFiles(data, size);
}

// Foundation's file readers and the first reads of each format keep one-time objects from their first use.
void warmUpTextReaders() {
    for (std::string text : {"{a=(b, <0a>, \"c\");}", "{a=b}", "{a=b;} trailing", "\xEF\xBB\xBF(a)", "a = b;"})
        run(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Prepare({"NSPropertyListSerialization", "NSInputStream", "NSFileManager"}, run,
                         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><integer>1</integer></dict></plist>",
                         warmUpTextReaders);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return fuzz::RunOne(run, data, size); }
