/*
 * Implements the dictionary functions by sending messages to Foundation's NSDictionary and
 * NSMutableDictionary, so a reference here is the Foundation object itself under another type.
 * Lookups meet in CFDictionaryGetValue, on which the presence tests rest, and CFDictionaryAddValue
 * joins a presence test to CFDictionarySetValue. The callback tables exist for callers that name
 * them, but the creating functions ignore the ones they are given.
 */
#include "platform/corefoundation/CFDictionary.h"

#include <vector>

#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"

using namespace corefoundation;

extern "C" {

const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0, retainValue, releaseValue, CFCopyDescription,
                                                                equalValues, CFHash};
// Copied from the table above, which must stay defined first: within one source file, dynamic
// initialisation runs in order of definition.
const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = kCFTypeDictionaryKeyCallBacks;
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, retainValue, releaseValue, CFCopyDescription,
                                                                    equalValues};

CFTypeID CFDictionaryGetTypeID(void) { return kTypeDictionary; }

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks*, const CFDictionaryValueCallBacks*) {
    // Null arrays are accepted only for an empty dictionary; with a count of 1 or more both are
    // required.
    if (count < 0 || ((!keys || !values) && count > 0)) return nullptr;
    return guarded(nullptr, [&] {
        // Foundation's initialiser takes the objects before the keys, the reverse of this
        // function's own parameters.
        return fromId<CFDictionaryRef>(create("NSDictionary", "initWithObjects:forKeys:count:", objects(values),
                                              objects(keys), static_cast<objc::NSUInteger>(count)));
    });
}

CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef, CFDictionaryRef dictionary) {
    return guarded(nullptr, [&] { return fromId<CFDictionaryRef>(made(toId(dictionary), "copy")); });
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity, const CFDictionaryKeyCallBacks*,
                                                 const CFDictionaryValueCallBacks*) {
    return guarded(nullptr, [&] {
        // Capacity is only a hint to Foundation. A negative one becomes 0, since the cast to an
        // unsigned type would turn -1 into an enormous request.
        return fromId<CFMutableDictionaryRef>(create("NSMutableDictionary", "initWithCapacity:",
                                                     static_cast<objc::NSUInteger>(capacity > 0 ? capacity : 0)));
    });
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex, CFDictionaryRef dictionary) {
    // A null source gives a new empty dictionary rather than null, so the caller still gets
    // something to fill.
    if (!dictionary) return CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr);
    return guarded(nullptr, [&] { return fromId<CFMutableDictionaryRef>(made(toId(dictionary), "mutableCopy")); });
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary) {
    static const objc::Sel count = objc::selector("count");
    return guarded(0, [&] { return static_cast<CFIndex>(objc::send<objc::NSUInteger>(toId(dictionary), count)); });
}

// Returns a borrowed pointer, which the caller must retain to keep beyond the dictionary's own
// hold on it. A missing key and a null key both give null; that is unambiguous because null is
// never stored as a value.
const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key) {
    if (!key) return nullptr;
    static const objc::Sel objectForKey = objc::selector("objectForKey:");
    return guarded(nullptr, [&]() -> const void* {
        return objc::send<objc::Id>(toId(dictionary), objectForKey, toId(key));
    });
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dictionary, const void* key, const void** value) {
    const void* found = CFDictionaryGetValue(dictionary, key);
    // When the key is absent *value is left as it was, so callers must go by the result and not by
    // the variable. A null value pointer makes this a plain presence test.
    if (found && value) *value = found;
    return found != nullptr;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, const void* key) {
    return CFDictionaryGetValue(dictionary, key) != nullptr;
}

// Searches linearly, since only keys are indexed: it copies all value pointers into a buffer and
// compares each with CFEqual, stopping at the first match. Equality is therefore by content, not
// by address.
Boolean CFDictionaryContainsValue(CFDictionaryRef dictionary, const void* value) {
    return guarded(0, [&]() -> Boolean {
        CFIndex count = CFDictionaryGetCount(dictionary);
        if (!value || count == 0) return 0;
        // The buffer borrows the pointers without retaining them, so the dictionary must not
        // change during the loop.
        std::vector<const void*> values(static_cast<std::size_t>(count));
        CFDictionaryGetKeysAndValues(dictionary, nullptr, values.data());
        for (const void* each : values)
            if (CFEqual(each, value)) return 1;
        return 0;
    });
}

// The caller's arrays must each hold CFDictionaryGetCount entries, as no size is passed to check
// against. The entry at index i in one array belongs with the entry at index i in the other.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dictionary, const void** keys, const void** values) {
    static const objc::Sel getObjectsAndKeys = objc::selector("getObjects:andKeys:");
    guarded([&] {
        auto count = static_cast<std::size_t>(CFDictionaryGetCount(dictionary));
        if (count == 0 || (!keys && !values)) return;
        // Foundation fills both at once; a buffer stands in for the one the caller does not want.
        std::vector<const void*> unwanted(keys && values ? 0 : count);
        // Objects come first in this message as well. With keys null and 3 entries, the values go
        // to the caller and the 3 keys to the spare buffer.
        objc::send(toId(dictionary), getObjectsAndKeys, objects(values ? values : unwanted.data()),
                   objects(keys ? keys : unwanted.data()));
    });
}

void CFDictionarySetValue(CFMutableDictionaryRef dictionary, const void* key, const void* value) {
    // Foundation raises an exception for a nil key or object, so such a call is dropped here and
    // changes nothing. An existing value for the key is replaced.
    if (key && value) guarded([&] { objc::send(toId(dictionary), "setObject:forKey:", toId(value), toId(key)); });
}

void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, const void* key, const void* value) {
    // An existing entry wins: adding "a" = 2 to a dictionary holding "a" = 1 leaves 1. A null key
    // passes the presence test as absent and is then dropped by CFDictionarySetValue.
    if (!CFDictionaryContainsKey(dictionary, key)) CFDictionarySetValue(dictionary, key, value);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, const void* key) {
    if (key) guarded([&] { objc::send(toId(dictionary), "removeObjectForKey:", toId(key)); });
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dictionary) {
    guarded([&] { objc::send(toId(dictionary), "removeAllObjects"); });
}

}  // extern "C"
