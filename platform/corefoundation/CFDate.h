/*
 * Declares the C interface to dates, in which each time is a double counting seconds from the
 * start of 2001, so earlier moments are negative. The two constants shift such a time to the 1970
 * or 1904 epoch.
 */
#pragma once
#include "platform/corefoundation/CFBase.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const CFTimeInterval kCFAbsoluteTimeIntervalSince1970;
extern const CFTimeInterval kCFAbsoluteTimeIntervalSince1904;

CFAbsoluteTime CFAbsoluteTimeGetCurrent(void);
CFTypeID CFDateGetTypeID(void);
CFDateRef CFDateCreate(CFAllocatorRef allocator, CFAbsoluteTime at);
CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date);
CFTimeInterval CFDateGetTimeIntervalSinceDate(CFDateRef date, CFDateRef other);
CFComparisonResult CFDateCompare(CFDateRef a, CFDateRef b, void* context);

#ifdef __cplusplus
}
#endif
