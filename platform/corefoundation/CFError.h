/*
 * Declares the C interface to errors, each made of a domain string, a code within that domain and
 * optional user info. Results of the Create and Copy functions belong to the caller; the domain is
 * only lent.
 */
#pragma once
#include "platform/corefoundation/CFBase.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const CFStringRef kCFErrorDomainPOSIX;
extern const CFStringRef kCFErrorDomainOSStatus;
extern const CFStringRef kCFErrorDomainCocoa;
extern const CFStringRef kCFErrorLocalizedDescriptionKey;
extern const CFStringRef kCFErrorLocalizedFailureReasonKey;
extern const CFStringRef kCFErrorUnderlyingErrorKey;

CFTypeID CFErrorGetTypeID(void);
CFErrorRef CFErrorCreate(CFAllocatorRef allocator, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo);
CFStringRef CFErrorGetDomain(CFErrorRef error);
CFIndex CFErrorGetCode(CFErrorRef error);
CFDictionaryRef CFErrorCopyUserInfo(CFErrorRef error);
CFStringRef CFErrorCopyDescription(CFErrorRef error);

#ifdef __cplusplus
}
#endif
