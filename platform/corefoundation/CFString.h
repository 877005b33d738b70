/*
 * Declares the C interface for strings, their encodings, comparison and normalization, with small
 * parts for locales and attributed strings. Text is measured in UTF-16 units throughout, so
 * lengths, indexes and ranges count units and not characters or bytes. By Core Foundation's naming
 * rule the caller owns what a Create or Copy function returns and only borrows what a Get function
 * returns.
 */
#pragma once
#include "platform/corefoundation/CFBase.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t CFStringEncoding;
enum {
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingWindowsLatin1 = 0x0500,
    kCFStringEncodingISOLatin1 = 0x0201,
    kCFStringEncodingNextStepLatin = 0x0B01,
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUnicode = 0x0100,
    kCFStringEncodingUTF8 = 0x08000100,
    kCFStringEncodingNonLossyASCII = 0x0BFF,
    // The same number as kCFStringEncodingUnicode, so the two cannot be told apart once passed,
    // nor both be labels in one switch.
    kCFStringEncodingUTF16 = 0x0100,
    kCFStringEncodingUTF16BE = 0x10000100,
    kCFStringEncodingUTF16LE = 0x14000100,
    kCFStringEncodingUTF32 = 0x0c000100,
    kCFStringEncodingUTF32BE = 0x18000100,
    kCFStringEncodingUTF32LE = 0x1c000100,
};
// The answer for a name that is not recognized. It equals none of the encodings above, so
// comparing with it is enough.
#define kCFStringEncodingInvalidId ((CFStringEncoding)0xffffffffU)

// A set of bits to be combined with |. Zero asks for a literal, case-sensitive comparison.
typedef CFOptionFlags CFStringCompareFlags;
enum {
    kCFCompareCaseInsensitive = 1,
    kCFCompareBackwards = 4,
    kCFCompareAnchored = 8,
    // Literal comparison is the default, and this flag turns it off. Foundation's flag has the
    // opposite sense, so the implementation inverts it.
    kCFCompareNonliteral = 16,
    kCFCompareLocalized = 32,
    kCFCompareNumerically = 64,
    kCFCompareDiacriticInsensitive = 128,
    kCFCompareWidthInsensitive = 256,
    kCFCompareForcedOrdering = 512,
};

// The values index a table of selectors in the implementation, so a renumbering must change both
// places.
typedef CFIndex CFStringNormalizationForm;
enum {
    kCFStringNormalizationFormD = 0,
    kCFStringNormalizationFormKD = 1,
    kCFStringNormalizationFormC = 2,
    kCFStringNormalizationFormKC = 3,
};

CFTypeID CFStringGetTypeID(void);
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
// Returns NULL for an encoding outside the list above, a negative length, or NULL bytes with a
// positive length.
CFStringRef CFStringCreateWithBytes(CFAllocatorRef allocator, const uint8_t* bytes, CFIndex length,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);
CFStringRef CFStringCreateCopy(CFAllocatorRef allocator, CFStringRef string);
CFMutableStringRef CFStringCreateMutable(CFAllocatorRef allocator, CFIndex maxLength);
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef allocator, CFIndex maxLength, CFStringRef string);
CFIndex CFStringGetLength(CFStringRef string);
// Leaves out the closing zero: 10 units in UTF-8 give 30, so CFStringGetCString needs a buffer of
// 31. An unknown encoding gives kCFNotFound.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
// The text in the encoding, without a byte-order mark, and one closing zero byte (in every encoding, so that
// the maximum size for the encoding plus one always holds it). False, the buffer untouched, when the
// encoding cannot hold the text or the buffer cannot hold it with its zero.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
CFStringEncoding CFStringConvertIANACharSetNameToEncoding(CFStringRef name);
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags options);
CFComparisonResult CFStringCompareWithOptions(CFStringRef a, CFStringRef b, CFRange rangeOfA,
                                              CFStringCompareFlags options);
// A match is reported in units from the start of the string, not of the range. The result pointer
// may be NULL.
Boolean CFStringFindWithOptions(CFStringRef string, CFStringRef find, CFRange range, CFStringCompareFlags options,
                                CFRange* result);
// Every match as an array of range values (NSValue objects holding an NSRange); NULL when none.
CFArrayRef CFStringCreateArrayWithFindResults(CFAllocatorRef allocator, CFStringRef string, CFStringRef find,
                                              CFRange range, CFStringCompareFlags options);
void CFStringAppend(CFMutableStringRef string, CFStringRef appended);
void CFStringInsert(CFMutableStringRef string, CFIndex index, CFStringRef inserted);
void CFStringNormalize(CFMutableStringRef string, CFStringNormalizationForm form);
void CFStringLowercase(CFMutableStringRef string, CFLocaleRef locale);
void CFStringUppercase(CFMutableStringRef string, CFLocaleRef locale);
// Removes every leading and trailing copy of the given text, not just one at each end.
void CFStringTrim(CFMutableStringRef string, CFStringRef trimmed);
void CFStringTrimWhitespace(CFMutableStringRef string);

CFLocaleRef CFLocaleGetSystem(void);

CFTypeID CFAttributedStringGetTypeID(void);
CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef allocator, CFStringRef string, CFDictionaryRef attributes);
CFStringRef CFAttributedStringGetString(CFAttributedStringRef string);
CFIndex CFAttributedStringGetLength(CFAttributedStringRef string);

#ifdef __cplusplus
}
#endif
