/*
 * Implements dates as Foundation NSDate objects behind C functions, with time held as seconds from
 * the start of 2001. Creation and reading send messages to the object, while interval and
 * comparison are plain arithmetic on the two times read. Allocator and context arguments are
 * ignored.
 */
#include "platform/corefoundation/CFDate.h"

#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"

using namespace corefoundation;

extern "C" {

// 35,430 days of 86,400 seconds from 1904-01-01 to 2001-01-01, and 11,323 days from 1970.
const CFTimeInterval kCFAbsoluteTimeIntervalSince1904 = 3061152000.0;
// Add this to an absolute time to get Unix time: absolute time 0 is Unix time 978307200.
const CFTimeInterval kCFAbsoluteTimeIntervalSince1970 = 978307200.0;

CFAbsoluteTime CFAbsoluteTimeGetCurrent(void) {
    return guarded(0.0, [] { return objc::send<double>(objc::lookUpClass("NSDate"), "timeIntervalSinceReferenceDate"); });
}

CFTypeID CFDateGetTypeID(void) { return kTypeDate; }

CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime at) {
    return guarded(nullptr, [&] {
        return fromId<CFDateRef>(create("NSDate", "initWithTimeIntervalSinceReferenceDate:", at));
    });
}

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date) {
    static const objc::Sel sinceReferenceDate = objc::selector("timeIntervalSinceReferenceDate");
    return guarded(0.0, [&] { return objc::send<double>(toId(date), sinceReferenceDate); });
}

// Positive when date is the later one: times 100 and 40 give 60, and swapped they give -60.
CFTimeInterval CFDateGetTimeIntervalSinceDate(CFDateRef date, CFDateRef other) {
    return CFDateGetAbsoluteTime(date) - CFDateGetAbsoluteTime(other);
}

CFComparisonResult CFDateCompare(CFDateRef a, CFDateRef b, void*) {
    CFAbsoluteTime x = CFDateGetAbsoluteTime(a), y = CFDateGetAbsoluteTime(b);
    // Yields 1, 0 or -1 without a branch: 5 against 3 is 1 - 0 = 1, and 3 against 5 is 0 - 1 = -1.
    return (x > y) - (x < y);
}

}  // extern "C"
