#pragma once
#include <limits>

#include "platform/objc/Runtime.h"

namespace Cocoa {

// A range as the platform lays it out (64-bit fields here).
struct NSRange {
    objc::NSUInteger location = 0;
    objc::NSUInteger length = 0;
    friend bool operator==(const NSRange&, const NSRange&) = default;
};

// The location the library answers for "not found": the 32-bit value its callers know, where the
// platform's own NSNotFound is the largest NSInteger.
constexpr objc::NSUInteger kNotFound = 2147483647;
constexpr objc::NSUInteger kPlatformNotFound = std::numeric_limits<objc::NSInteger>::max();

inline objc::NSUInteger FromNativeLocation(objc::NSUInteger location) {
    return location == kPlatformNotFound ? kNotFound : location;
}
inline NSRange FromNativeRange(NSRange range) { return {FromNativeLocation(range.location), range.length}; }

}  // namespace Cocoa
