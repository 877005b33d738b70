#pragma once
// The Objective-C run time, as GCC's runtime declares it. Only platform/objc includes this directly.
#include <objc/message.h>
#include <objc/runtime.h>

#include <cstdint>

namespace objc {

using Id = ::id;
using Sel = ::SEL;
using ClassRef = ::Class;
using Imp = ::IMP;

// Foundation's integer types on this platform.
using NSInteger = long;
using NSUInteger = unsigned long;
using BOOL = unsigned char;
using CGFloat = double;

// Function pointers cross between exact signatures and the runtime's IMP through this one cast.
template <typename To, typename From>
To function_cast(From function) {
    return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}

inline Id as_id(ClassRef cls) { return reinterpret_cast<Id>(cls); }
inline Id as_id(const void* reference) { return reinterpret_cast<Id>(const_cast<void*>(reference)); }

}  // namespace objc
