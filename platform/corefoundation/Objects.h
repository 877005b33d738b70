#pragma once
// Inside the layer: a CF reference is the Foundation object, and these helpers cross between the two.
#include "platform/corefoundation/CFBase.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace corefoundation {

inline objc::Id toId(const void* reference) { return objc::as_id(reference); }

template <typename Ref>
Ref fromId(objc::Id object) {
    return reinterpret_cast<Ref>(object);
}

// Foundation's range on this platform.
struct NSRange {
    objc::NSUInteger location;
    objc::NSUInteger length;
};
constexpr objc::NSUInteger kNSNotFound = static_cast<objc::NSUInteger>(INT64_MAX);

inline NSRange toNSRange(CFRange range) {
    return {static_cast<objc::NSUInteger>(range.location), static_cast<objc::NSUInteger>(range.length)};
}

// The layer's callers need no autorelease pool (a C program has none), yet Foundation autoreleases inside
// its initialisers and copies: every object the layer makes is made inside a pool of the layer's own.

// A new instance of a Foundation class: alloc, then the initialiser with its arguments. Owned by the caller;
// an initialiser that raises leaves nothing behind.
template <typename... Args>
objc::Id create(const char* className, const char* initialiser, Args... args) {
    objc::AutoreleasePool pool;
    objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass(className), "alloc");
    return objc::initialise(allocated, initialiser, args...);
}

// A new object from a method that answers one owned by the caller ("copy", "mutableCopy").
inline objc::Id made(objc::Id receiver, const char* selector) {
    objc::AutoreleasePool pool;
    return objc::send<objc::Id>(receiver, selector);
}

// An object the class keeps itself (a thread's run loop, the main bundle), borrowed: Foundation
// autoreleases while it first makes one.
inline objc::Id shared(const char* className, const char* getter) {
    objc::AutoreleasePool pool;
    return objc::send<objc::Id>(objc::lookUpClass(className), getter);
}

// What a getter answers, retained for the caller; nil stays nil.
inline objc::Id copied(objc::Id receiver, const char* getter) {
    objc::AutoreleasePool pool;
    return objc::send<objc::Id>(objc::send<objc::Id>(receiver, getter), "retain");
}

inline Boolean yes(objc::BOOL value) { return value ? 1 : 0; }

// The type ids of the Foundation families the layer knows from the start.
enum BuiltInType : CFTypeID {
    kTypeNull = 1,
    kTypeBoolean,
    kTypeNumber,
    kTypeString,
    kTypeArray,
    kTypeDictionary,
    kTypeData,
    kTypeDate,
    kTypeError,
    kTypeAttributedString,
    kTypeURL,
    kTypeBundle,
    kTypeReadStream,
    kTypeWriteStream,
    kTypeLocale,
    kTypeUUID,
    kTypeOther,  // any other Objective-C object
};

// The collections' CFType callbacks: values are CF objects, retained while held.
inline const void* retainValue(CFAllocatorRef, const void* value) { return CFRetain(value); }
inline void releaseValue(CFAllocatorRef, const void* value) { CFRelease(value); }
inline Boolean equalValues(const void* a, const void* b) { return CFEqual(a, b); }

}  // namespace corefoundation

namespace corefoundation {
// A C array of CF references is a C array of objects.
inline objc::Id* objects(const void** references) { return reinterpret_cast<objc::Id*>(const_cast<void**>(references)); }
}  // namespace corefoundation
