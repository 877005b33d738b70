#pragma once
// Corvane's CoreFoundation: the C interface its callers use, over GNUstep Foundation. A reference is the
// Foundation object itself, so a CF string can be sent Cocoa messages and an NSArray is a CFArray.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Boolean;
typedef long CFIndex;
typedef unsigned long CFTypeID;
typedef unsigned long CFOptionFlags;
typedef unsigned long CFHashCode;
typedef double CFTimeInterval;
typedef CFTimeInterval CFAbsoluteTime;

typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFString* CFStringRef;
typedef struct __CFString* CFMutableStringRef;
typedef const struct __CFArray* CFArrayRef;
typedef struct __CFArray* CFMutableArrayRef;
typedef const struct __CFDictionary* CFDictionaryRef;
typedef struct __CFDictionary* CFMutableDictionaryRef;
typedef const struct __CFData* CFDataRef;
typedef struct __CFData* CFMutableDataRef;
typedef const struct __CFNumber* CFNumberRef;
typedef const struct __CFBoolean* CFBooleanRef;
typedef const struct __CFNull* CFNullRef;
typedef const struct __CFDate* CFDateRef;
typedef struct __CFError* CFErrorRef;
typedef const struct __CFAttributedString* CFAttributedStringRef;
typedef const struct __CFLocale* CFLocaleRef;

typedef struct {
    CFIndex location;
    CFIndex length;
} CFRange;

static inline CFRange CFRangeMake(CFIndex location, CFIndex length) {
    CFRange range = {location, length};
    return range;
}

typedef enum { kCFCompareLessThan = -1, kCFCompareEqualTo = 0, kCFCompareGreaterThan = 1 } CFComparisonResult_;
typedef CFIndex CFComparisonResult;
typedef CFComparisonResult (*CFComparatorFunction)(const void* a, const void* b, void* context);

enum { kCFNotFound = -1 };
#define kCFNotATypeID ((CFTypeID)0)

// The default allocator is NULL; the layer's objects come from Foundation whatever allocator is named.
#define kCFAllocatorDefault ((CFAllocatorRef)0)
extern const CFAllocatorRef kCFAllocatorSystemDefault;
extern const CFAllocatorRef kCFAllocatorNull;

extern const CFNullRef kCFNull;

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
CFTypeRef CFAutorelease(CFTypeRef object);
CFIndex CFGetRetainCount(CFTypeRef object);
CFTypeID CFGetTypeID(CFTypeRef object);
CFStringRef CFCopyTypeIDDescription(CFTypeID type);
Boolean CFEqual(CFTypeRef a, CFTypeRef b);
CFHashCode CFHash(CFTypeRef object);
void CFShow(CFTypeRef object);
CFStringRef CFCopyDescription(CFTypeRef object);
CFTypeID CFNullGetTypeID(void);

// Gives classes of Corvane's own platform layers (CoreGraphics objects, …) a type id of their own: every
// instance of the class and its subclasses answers it, described by the text given.
CFTypeID CorvaneCFRegisterType(const char* className, const char* description);

#ifdef __cplusplus
}
#endif
