/*
 * Declares the C interface to immutable and mutable byte buffers; lengths and ranges count bytes.
 */
#pragma once
#include "platform/corefoundation/CFBase.h"

#ifdef __cplusplus
extern "C" {
#endif

CFTypeID CFDataGetTypeID(void);
CFDataRef CFDataCreate(CFAllocatorRef allocator, const uint8_t* bytes, CFIndex length);
CFMutableDataRef CFDataCreateMutable(CFAllocatorRef allocator, CFIndex capacity);
CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef allocator, CFIndex capacity, CFDataRef data);
CFIndex CFDataGetLength(CFDataRef data);
const uint8_t* CFDataGetBytePtr(CFDataRef data);
/* The caller's buffer must have room for range.length bytes. */
void CFDataGetBytes(CFDataRef data, CFRange range, uint8_t* buffer);
void CFDataAppendBytes(CFMutableDataRef data, const uint8_t* bytes, CFIndex length);
void CFDataDeleteBytes(CFMutableDataRef data, CFRange range);
/* The two lengths may differ: replacing 4 bytes with 10 makes the data 6 bytes longer. */
void CFDataReplaceBytes(CFMutableDataRef data, CFRange range, const uint8_t* newBytes, CFIndex newLength);

#ifdef __cplusplus
}
#endif
