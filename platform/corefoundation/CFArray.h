/*
 * Declares a C interface for creating, reading and changing arrays, usable from both C and C++.
 * Arrays come from the create and copy calls; the calls that change one take a CFMutableArrayRef,
 * while the reading calls take a CFArrayRef. Allocators and callbacks are accepted for the
 * signature's sake and do not affect the result.
 */
#pragma once
#include "platform/corefoundation/CFBase.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef const void* (*CFArrayRetainCallBack)(CFAllocatorRef allocator, const void* value);
typedef void (*CFArrayReleaseCallBack)(CFAllocatorRef allocator, const void* value);
typedef CFStringRef (*CFArrayCopyDescriptionCallBack)(const void* value);
typedef Boolean (*CFArrayEqualCallBack)(const void* a, const void* b);
// kCFTypeArrayCallBacks is initialised by position, so reordering these fields would mismatch its
// functions.
typedef struct {
    CFIndex version;
    CFArrayRetainCallBack retain;
    CFArrayReleaseCallBack release;
    CFArrayCopyDescriptionCallBack copyDescription;
    CFArrayEqualCallBack equal;
} CFArrayCallBacks;

// Arrays hold CF objects and retain them, whatever callbacks are named.
extern const CFArrayCallBacks kCFTypeArrayCallBacks;

CFTypeID CFArrayGetTypeID(void);
CFArrayRef CFArrayCreate(CFAllocatorRef allocator, const void** values, CFIndex count, const CFArrayCallBacks* callBacks);
CFArrayRef CFArrayCreateCopy(CFAllocatorRef allocator, CFArrayRef array);
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef allocator, CFIndex capacity, const CFArrayCallBacks* callBacks);
// The capacity is ignored, and a null array yields an empty one.
CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef allocator, CFIndex capacity, CFArrayRef array);
CFIndex CFArrayGetCount(CFArrayRef array);
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);
// Fills values with range.length pointers (sizeof(void*) each).
void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values);
void CFArrayAppendValue(CFMutableArrayRef array, const void* value);
// An index equal to the count appends.
void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value);
// Later elements move down by one, so a loop that removes several should run from the highest
// index.
void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index);
void CFArrayRemoveAllValues(CFMutableArrayRef array);

#ifdef __cplusplus
}
#endif
