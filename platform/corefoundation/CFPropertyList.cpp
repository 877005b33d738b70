/*
 * Reads and writes property lists for the C interface, choosing a format reader or writer and
 * turning failures into the kind of error each caller expects. Reading from data or a stream ends
 * in readBytes, which tells the format from the bytes; writing serialises the whole list in memory
 * before a stream is touched. The inner functions return an owned object or an empty one with a
 * reason, and the public functions turn that reason into a CFError or a string. At load, the XML
 * and binary readers are also installed for bundle information files.
 */
#include "platform/corefoundation/CFPropertyList.h"

#include <string>
#include <vector>

#include "platform/corefoundation/BinaryPropertyList.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFError.h"
#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/corefoundation/PropertyListCheck.h"
#include "platform/corefoundation/PropertyListFault.h"
#include "platform/corefoundation/TextPropertyList.h"
#include "platform/corefoundation/XMLPropertyList.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/BundleLayout.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Owned.h"

using namespace corefoundation;

namespace {

// The list read from bytes of the XML or binary format, or nil with the reason.
objc::Owned readOwnFormat(const uint8_t* bytes, std::size_t length, CFOptionFlags options, CFPropertyListFormat* format,
                          std::string& error) {
    // The format is set only once a list has been read, so after a failure the caller's variable
    // keeps its old value.
    if (IsBinaryPropertyList(bytes, length)) {
        objc::Owned list = ReadBinaryPropertyList(bytes, length, static_cast<int>(options), error);
        if (list.get() && format) *format = kCFPropertyListBinaryFormat_v1_0;
        return list;
    }
    // The start is an offset that may be 0, hence the comparison with npos. If the XML starts at
    // byte 3 of 100, the reader gets the 97 bytes from there on.
    if (std::size_t at = XMLPropertyListStart(bytes, length); at != std::string::npos) {
        objc::Owned list = ReadXMLPropertyList(bytes + at, length - at, static_cast<int>(options), error);
        if (list.get() && format) *format = kCFPropertyListXMLFormat_v1_0;
        return list;
    }
    error = "Not a property list in XML or binary format";
    return {};
}

// The list read from the bytes, of any format: bytes that do not start as XML or binary are a text list or,
// failing that, a strings file ("key = value;"), both answered as the text format.
objc::Owned readBytes(const uint8_t* bytes, std::size_t length, CFOptionFlags options, CFPropertyListFormat* format,
                      std::string& error) {
    // Options beyond the last known mode are not an error; they give an immutable list.
    if (options > kCFPropertyListMutableContainersAndLeaves) options = kCFPropertyListImmutable;
    // Once the bytes look like XML or binary the choice is final: a damaged XML list reports the
    // XML reader's error and is not tried again as text.
    if (IsBinaryPropertyList(bytes, length) || XMLPropertyListStart(bytes, length) != std::string::npos)
        return readOwnFormat(bytes, length, options, format, error);
    long read = 0;
    std::string stringsError;
    objc::Owned list = ReadTextPropertyList(bytes, length, static_cast<int>(options), read, error);
    // The text reader has already left its error when the strings reader succeeds, so it must be
    // cleared. If both fail, the text reader's reason is the one reported and stringsError is
    // dropped.
    if (!list.get() && (list = ReadStringsFile(bytes, length, stringsError)).get()) error.clear();
    if (list.get() && format) *format = kCFPropertyListOpenStepFormat;
    return list;
}

objc::Owned readData(CFDataRef data, CFOptionFlags options, CFPropertyListFormat* format, std::string& error) {
    if (!data) {
        error = "No data";
        return {};
    }
    // The byte pointer is borrowed from data, which must stay alive and unchanged until the list
    // is read.
    return readBytes(CFDataGetBytePtr(data), static_cast<std::size_t>(CFDataGetLength(data)), options, format, error);
}

// Collects the stream's bytes in memory and then reads them as one block, since telling the format
// needs the start and the readers take a whole buffer. A length of 0 or less means to read up to
// the end of the stream.
objc::Owned readStream(CFReadStreamRef stream, CFIndex length, CFOptionFlags options, CFPropertyListFormat* format,
                       std::string& error) {
    if (!stream) {
        error = "No stream";
        return {};
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    while (length <= 0 || static_cast<CFIndex>(bytes.size()) < length) {
        CFIndex wanted = sizeof chunk;
        // Never asks for more than the length allows, so bytes following the list stay in the
        // stream. With a length of 20000, full reads ask for 16384 and then 3616.
        if (length > 0 && length - static_cast<CFIndex>(bytes.size()) < wanted) wanted = length - static_cast<CFIndex>(bytes.size());
        CFIndex got = CFReadStreamRead(stream, chunk, wanted);
        if (got < 0) {
            // The stream error and its description are not owned here. The pool bounds their life,
            // and the text is copied into error before the pool drains.
            objc::AutoreleasePool pool;
            objc::Id streamError = objc::send<objc::Id>(toId(stream), "streamError");
            error = streamError ? objc::toString(objc::send<objc::Id>(streamError, "localizedDescription")).ToUTF8()
                                : std::string("The stream could not be read");
            return {};
        }
        // The end of the stream is not a failure, even before length bytes have come: what was
        // read so far is parsed, and the reader decides whether it is complete.
        if (got == 0) break;
        // Only got bytes are valid, as a read may return less than was wanted.
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return readBytes(bytes.data(), bytes.size(), options, format, error);
}

// Serialises the list to a new data object, or returns an empty one with the reason. The text
// format can be read but not written, so it is refused here along with unknown formats.
objc::Owned writeData(CFPropertyListRef list, CFPropertyListFormat format, std::string& error) {
    if (!list) {
        error = "No property list";
        return {};
    }
    if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0) {
        error = "Unsupported property list format";
        return {};
    }
    PropertyListOutput bytes;
    bool written = format == kCFPropertyListXMLFormat_v1_0 ? WriteXMLPropertyList(toId(list), bytes, error)
                                                          : WriteBinaryPropertyList(toId(list), bytes, error);
    if (!written) return {};
    return bytes.TakeData();
}

// A stream may accept only part of what it is offered, so the loop goes on from where the last
// write stopped: of 100 bytes, a write that takes 60 is followed by one for the remaining 40.
CFIndex writeAll(CFWriteStreamRef stream, const objc::Owned& data, std::string& error) {
    // This pointer belongs to data, so the caller's owner must outlive the loop.
    auto bytes = static_cast<const uint8_t*>(objc::send<const void*>(data.get(), "bytes"));
    auto length = static_cast<CFIndex>(objc::send<objc::NSUInteger>(data.get(), "length"));
    CFIndex written = 0;
    while (written < length) {
        CFIndex count = CFWriteStreamWrite(stream, bytes + written, length - written);
        // A count of 0 is treated as a failure too; otherwise a stream that takes nothing would
        // keep the loop going forever. The result is then 0 even if earlier writes got through.
        if (count <= 0) {
            error = "The stream could not be written";
            return 0;
        }
        written += count;
    }
    return written;
}

// The list written to the stream: the bytes written, or 0 with the reason.
CFIndex writeList(CFPropertyListRef list, CFWriteStreamRef stream, CFPropertyListFormat format, std::string& error) {
    // Serialising comes first, so a list that cannot be written leaves the stream untouched.
    objc::Owned data = writeData(list, format, error);
    if (!data.get()) return 0;
    if (!stream) {
        error = "No stream";
        return 0;
    }
    return writeAll(stream, data, error);
}

// Bundles' information files, Foundation's bundles' too, are read by this layer's readers.
[[gnu::constructor]] void readBundleInformation() {
    gnustep::BundleLayout::UsePropertyListReader([](const uint8_t* bytes, std::size_t length) {
        std::string error;
        return readOwnFormat(bytes, length, kCFPropertyListImmutable, nullptr, error);
    });
}

}  // namespace

extern "C" {

CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef, CFDataRef data, CFOptionFlags options,
                                               CFPropertyListFormat* format, CFErrorRef* error) {
    // The error pointer and code are also handed to guarded, to cover failures that leave the body
    // by an exception rather than through reason.
    return guarded(nullptr, error, kCFPropertyListReadCorruptError, [&]() -> CFPropertyListRef {
        std::string reason;
        objc::Owned list = readData(data, options, format, reason);
        // The error is set only on failure, so callers should test the returned list first. The
        // test must come before take(), which gives the object away.
        if (error && !list.get()) *error = newError(kCFPropertyListReadCorruptError, reason.c_str());
        return list.take();
    });
}

CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef, CFDataRef data, CFOptionFlags options, CFStringRef* errorString) {
    return guarded(nullptr, errorString, kCFPropertyListReadCorruptError, [&]() -> CFPropertyListRef {
        std::string reason;
        objc::Owned list = readData(data, options, nullptr, reason);
        // This older form reports the reason as a string instead of an error object; the reading
        // itself is the same.
        if (errorString && !list.get()) *errorString = newReason(reason.c_str());
        return list.take();
    });
}

// On success the caller owns the list, and format, if given, tells which format was found. The
// stream has been consumed up to length or its end, whether or not the bytes could be parsed.
CFPropertyListRef CFPropertyListCreateWithStream(CFAllocatorRef, CFReadStreamRef stream, CFIndex length, CFOptionFlags options,
                                                 CFPropertyListFormat* format, CFErrorRef* error) {
    return guarded(nullptr, error, kCFPropertyListReadCorruptError, [&]() -> CFPropertyListRef {
        std::string reason;
        objc::Owned list = readStream(stream, length, options, format, reason);
        if (error && !list.get()) *error = newError(kCFPropertyListReadCorruptError, reason.c_str());
        return list.take();
    });
}

CFPropertyListRef CFPropertyListCreateFromStream(CFAllocatorRef, CFReadStreamRef stream, CFIndex length, CFOptionFlags options,
                                                 CFPropertyListFormat* format, CFStringRef* errorString) {
    return guarded(nullptr, errorString, kCFPropertyListReadCorruptError, [&]() -> CFPropertyListRef {
        std::string reason;
        objc::Owned list = readStream(stream, length, options, format, reason);
        if (errorString && !list.get()) *errorString = newReason(reason.c_str());
        return list.take();
    });
}

CFDataRef CFPropertyListCreateData(CFAllocatorRef, CFPropertyListRef list, CFPropertyListFormat format, CFOptionFlags,
                                   CFErrorRef* error) {
    return guarded(nullptr, error, kCFPropertyListWriteInvalidError, [&] {
        std::string reason;
        objc::Owned data = writeData(list, format, reason);
        if (error && !data.get()) *error = newError(kCFPropertyListWriteInvalidError, reason.c_str());
        // take() passes the data to the caller, who releases it; after a failure the result is
        // null.
        return fromId<CFDataRef>(data.take());
    });
}

// Gives null on failure with no way to learn why, since the reason is discarded;
// CFPropertyListCreateData reports it.
CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef, CFPropertyListRef list) {
    return guarded(nullptr, [&] {
        std::string reason;
        return fromId<CFDataRef>(writeData(list, kCFPropertyListXMLFormat_v1_0, reason).take());
    });
}

CFIndex CFPropertyListWrite(CFPropertyListRef list, CFWriteStreamRef stream, CFPropertyListFormat format, CFOptionFlags,
                            CFErrorRef* error) {
    return guarded(0, error, kCFPropertyListWriteInvalidError, [&] {
        std::string reason;
        CFIndex written = writeList(list, stream, format, reason);
        // 0 bytes written doubles as the failure signal, so it is what decides whether an error is
        // made.
        if (error && !written) *error = newError(kCFPropertyListWriteInvalidError, reason.c_str());
        return written;
    });
}

CFIndex CFPropertyListWriteToStream(CFPropertyListRef list, CFWriteStreamRef stream, CFPropertyListFormat format,
                                    CFStringRef* errorString) {
    return guarded(0, errorString, kCFPropertyListWriteInvalidError, [&] {
        std::string reason;
        CFIndex written = writeList(list, stream, format, reason);
        if (errorString && !written) *errorString = newReason(reason.c_str());
        return written;
    });
}

Boolean CFPropertyListIsValid(CFPropertyListRef list, CFPropertyListFormat format) {
    return guarded(0, [&] {
        std::string reason;
        // The check itself returns nothing: its verdict is whether runPropertyListWork reports
        // that the work completed. The reason is dropped, as the caller gets only yes or no.
        return Boolean(runPropertyListWork(reason, [&] { PropertyListCheck::Check(list, format); }) ? 1 : 0);
    });
}

}  // extern "C"
