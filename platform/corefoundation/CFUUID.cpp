#include "platform/corefoundation/CFUUID.h"

#include <uuid/uuid.h>

#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"

using namespace corefoundation;

static_assert(sizeof(CFUUIDBytes) == 16, "the 16 bytes of a UUID, in order, without padding");

extern "C" {

CFTypeID CFUUIDGetTypeID(void) { return kTypeUUID; }

// Foundation's own initialiser leaves the version and variant bits random, so the UUID comes from libuuid.
CFUUIDRef CFUUIDCreate(CFAllocatorRef allocator) {
    CFUUIDBytes bytes;
    uuid_generate_random(reinterpret_cast<unsigned char*>(&bytes));
    return CFUUIDCreateFromUUIDBytes(allocator, bytes);
}

CFUUIDRef CFUUIDCreateFromUUIDBytes(CFAllocatorRef, CFUUIDBytes bytes) {
    return guarded(nullptr, [&] {
        return fromId<CFUUIDRef>(create("NSUUID", "initWithUUIDBytes:", reinterpret_cast<const uint8_t*>(&bytes)));
    });
}

CFUUIDRef CFUUIDCreateFromString(CFAllocatorRef, CFStringRef text) {
    if (!text) return nullptr;
    // The initialiser releases the new object and answers nil for a text that is no UUID, and raises for
    // one with characters beyond ASCII.
    return guarded(nullptr, [&] { return fromId<CFUUIDRef>(create("NSUUID", "initWithUUIDString:", toId(text))); });
}

CFStringRef CFUUIDCreateString(CFAllocatorRef, CFUUIDRef uuid) {
    if (!uuid) return nullptr;
    return guarded(nullptr, [&] { return fromId<CFStringRef>(copied(toId(uuid), "UUIDString")); });
}

CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid) {
    return guarded(CFUUIDBytes{}, [&] {
        CFUUIDBytes bytes{};
        if (uuid) objc::send(toId(uuid), "getUUIDBytes:", reinterpret_cast<uint8_t*>(&bytes));
        return bytes;
    });
}

}  // extern "C"
