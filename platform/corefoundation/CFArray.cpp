/*
 * Carries out the CFArray C calls by sending messages to NSArray and NSMutableArray objects, so an
 * array reference is handled as an Objective-C object throughout. Arguments pass through toId,
 * objects or toNSRange, and each message is sent inside guarded. No state is kept here beyond
 * selectors cached in function statics. Setting a value builds on the count and append calls.
 */
#include "platform/corefoundation/CFArray.h"

#include <vector>

#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"

using namespace corefoundation;

extern "C" {

// Filled by position, so the order must match the fields of CFArrayCallBacks.
const CFArrayCallBacks kCFTypeArrayCallBacks = {0, retainValue, releaseValue, CFCopyDescription, equalValues};

CFTypeID CFArrayGetTypeID(void) { return kTypeArray; }

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex count, const CFArrayCallBacks*) {
    return guarded(nullptr, [&]() -> CFArrayRef {
        // Checked before the cast to unsigned, where -1 would become a huge count. Null values
        // with a count of 0 pass and give an empty array.
        if (count < 0 || (!values && count > 0)) return nullptr;
        return fromId<CFArrayRef>(
            create("NSArray", "initWithObjects:count:", objects(values), static_cast<objc::NSUInteger>(count)));
    });
}

CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef array) {
    return guarded(nullptr, [&] { return fromId<CFArrayRef>(made(toId(array), "copy")); });
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity, const CFArrayCallBacks*) {
    return guarded(nullptr, [&] {
        // The capacity is only a hint; a negative one such as -5 becomes 0 instead of wrapping.
        return fromId<CFMutableArrayRef>(
            create("NSMutableArray", "initWithCapacity:", static_cast<objc::NSUInteger>(capacity > 0 ? capacity : 0)));
    });
}

CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex, CFArrayRef array) {
    // A null array gives a new empty mutable array.
    if (!array) return CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    return guarded(nullptr, [&] { return fromId<CFMutableArrayRef>(made(toId(array), "mutableCopy")); });
}

CFIndex CFArrayGetCount(CFArrayRef array) {
    static const objc::Sel count = objc::selector("count");
    return guarded(0, [&] { return static_cast<CFIndex>(objc::send<objc::NSUInteger>(toId(array), count)); });
}

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
    static const objc::Sel objectAtIndex = objc::selector("objectAtIndex:");
    return guarded(nullptr, [&]() -> const void* {
        // No retain is sent, so the caller borrows the element.
        return objc::send<objc::Id>(toId(array), objectAtIndex, static_cast<objc::NSUInteger>(index));
    });
}

void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values) {
    if (!array || !values || range.length <= 0) return;
    static const objc::Sel getObjects = objc::selector("getObjects:range:");
    guarded([&] { objc::send(toId(array), getObjects, objects(values), toNSRange(range)); });
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value) {
    guarded([&] { objc::send(toId(array), "addObject:", toId(value)); });
}

void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value) {
    // With three elements, index 3 appends and 0 to 2 replace; a larger index goes to
    // replaceObjectAtIndex:withObject:, which raises a range exception.
    if (index == CFArrayGetCount(array))
        CFArrayAppendValue(array, value);
    else
        guarded([&] {
            objc::send(toId(array), "replaceObjectAtIndex:withObject:", static_cast<objc::NSUInteger>(index), toId(value));
        });
}

void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index) {
    guarded([&] { objc::send(toId(array), "removeObjectAtIndex:", static_cast<objc::NSUInteger>(index)); });
}

void CFArrayRemoveAllValues(CFMutableArrayRef array) {
    guarded([&] { objc::send(toId(array), "removeAllObjects"); });
}

}  // extern "C"
