/*
 * Serves the CFData calls by sending messages to the Foundation object that the reference itself
 * is, so no wrapper or second copy of the state exists here. Byte counts arrive signed and leave
 * unsigned, so a negative one is stopped or clamped before the cast would turn it into a huge
 * length.
 */
#include "platform/corefoundation/CFData.h"

#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/HugePages.h"
#include "platform/corefoundation/Objects.h"

using namespace corefoundation;

extern "C" {

CFTypeID CFDataGetTypeID(void) { return kTypeData; }

CFDataRef CFDataCreate(CFAllocatorRef, const uint8_t* bytes, CFIndex length) {
    // Null bytes with length 0 pass and give an empty object; null with length 5 does not.
    if (length < 0 || (!bytes && length > 0)) return nullptr;
    return guarded(nullptr, [&] {
        return fromId<CFDataRef>(create("NSData", "initWithBytes:length:", static_cast<const void*>(bytes),
                                        static_cast<objc::NSUInteger>(length)));
    });
}

// A capacity given up front is what the caller means to fill, as with a whole file's bytes.
CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex capacity) {
    return guarded(nullptr, [&] {
        auto room = static_cast<objc::NSUInteger>(capacity > 0 ? capacity : 0);
        objc::Owned data(create("NSMutableData", "initWithCapacity:", room));
        // Capacity reserves room without adding length, so the object still starts empty; the
        // buffer must exist before its address can be passed on.
        PreferHugePages(objc::send<void*>(data.get(), "mutableBytes"), room);
        return fromId<CFMutableDataRef>(data.take());
    });
}

CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFDataRef data) {
    // The capacity counts only here; with a source, the copy is made without it.
    if (!data) return CFDataCreateMutable(nullptr, capacity);
    return guarded(nullptr, [&] { return fromId<CFMutableDataRef>(made(toId(data), "mutableCopy")); });
}

CFIndex CFDataGetLength(CFDataRef data) {
    // Looked up on the first call and kept, so later calls skip the lookup by name.
    static const objc::Sel length = objc::selector("length");
    return guarded(0, [&] { return static_cast<CFIndex>(objc::send<objc::NSUInteger>(toId(data), length)); });
}

const uint8_t* CFDataGetBytePtr(CFDataRef data) {
    // The pointer is into the object's own storage, so changing or releasing the data can
    // invalidate it.
    static const objc::Sel bytes = objc::selector("bytes");
    return guarded(nullptr, [&] { return static_cast<const uint8_t*>(objc::send<const void*>(toId(data), bytes)); });
}

// Foundation checks every range against the data's length and raises NSRangeException past it.
void CFDataGetBytes(CFDataRef data, CFRange range, uint8_t* buffer) {
    if (!buffer || range.length <= 0) return;
    guarded([&] { objc::send(toId(data), "getBytes:range:", static_cast<void*>(buffer), toNSRange(range)); });
}

void CFDataAppendBytes(CFMutableDataRef data, const uint8_t* bytes, CFIndex length) {
    if (!bytes || length <= 0) return;
    guarded([&] {
        objc::send(toId(data), "appendBytes:length:", static_cast<const void*>(bytes), static_cast<objc::NSUInteger>(length));
    });
}

// Replacing with zero bytes closes the gap: range {2, 3} of 10 bytes leaves 7.
void CFDataDeleteBytes(CFMutableDataRef data, CFRange range) { CFDataReplaceBytes(data, range, nullptr, 0); }

void CFDataReplaceBytes(CFMutableDataRef data, CFRange range, const uint8_t* newBytes, CFIndex newLength) {
    // Null with length 0 must pass, since CFDataDeleteBytes relies on it.
    if (newLength < 0 || (!newBytes && newLength > 0)) return;
    guarded([&] {
        objc::send(toId(data), "replaceBytesInRange:withBytes:length:", toNSRange(range),
                   static_cast<const void*>(newBytes), static_cast<objc::NSUInteger>(newLength));
    });
}

}  // extern "C"
