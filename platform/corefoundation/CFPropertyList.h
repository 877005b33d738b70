#pragma once
#include "platform/corefoundation/CFStream.h"

#ifdef __cplusplus
extern "C" {
#endif

// Property lists in the platform's XML (100) and binary (200) formats, read and written by the layer's own
// readers and writers.
typedef CFTypeRef CFPropertyListRef;
typedef CFIndex CFPropertyListFormat;
enum { kCFPropertyListOpenStepFormat = 1, kCFPropertyListXMLFormat_v1_0 = 100, kCFPropertyListBinaryFormat_v1_0 = 200 };
enum {
    kCFPropertyListImmutable = 0,
    kCFPropertyListMutableContainers = 1,
    kCFPropertyListMutableContainersAndLeaves = 2
};
// Cocoa's codes for a property list that cannot be read or written.
enum { kCFPropertyListReadCorruptError = 3840, kCFPropertyListWriteInvalidError = 3851 };

CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef allocator, CFDataRef data, CFOptionFlags options,
                                               CFPropertyListFormat* format, CFErrorRef* error);
CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef allocator, CFDataRef data, CFOptionFlags options,
                                                  CFStringRef* errorString);
// Reads the stream, which must be open, to its end (length 0) or for length bytes.
CFPropertyListRef CFPropertyListCreateWithStream(CFAllocatorRef allocator, CFReadStreamRef stream, CFIndex length,
                                                 CFOptionFlags options, CFPropertyListFormat* format, CFErrorRef* error);
CFPropertyListRef CFPropertyListCreateFromStream(CFAllocatorRef allocator, CFReadStreamRef stream, CFIndex length,
                                                 CFOptionFlags options, CFPropertyListFormat* format,
                                                 CFStringRef* errorString);
CFDataRef CFPropertyListCreateData(CFAllocatorRef allocator, CFPropertyListRef list, CFPropertyListFormat format,
                                   CFOptionFlags options, CFErrorRef* error);
CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef allocator, CFPropertyListRef list);
// The count of bytes written; 0 on failure.
CFIndex CFPropertyListWrite(CFPropertyListRef list, CFWriteStreamRef stream, CFPropertyListFormat format,
                            CFOptionFlags options, CFErrorRef* error);
CFIndex CFPropertyListWriteToStream(CFPropertyListRef list, CFWriteStreamRef stream, CFPropertyListFormat format,
                                    CFStringRef* errorString);
Boolean CFPropertyListIsValid(CFPropertyListRef list, CFPropertyListFormat format);

#ifdef __cplusplus
}
#endif
