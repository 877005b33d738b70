/*
 * Converts text both ways through UTF-8 by messages to NSString.
 */
#include "platform/objc/Strings.h"

#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace objc {

namespace {
constexpr NSUInteger kNSUTF8StringEncoding = 4;
}

framework::String toString(Id nsstring) {
    const char* utf8 = send<const char*>(nsstring, "UTF8String");
    return framework::String(utf8 ? utf8 : "");
}

Owned toNSString(const framework::String& text) {
    std::string utf8 = text.ToUTF8();
    Id allocated = send<Id>(lookUpClass("NSString"), "alloc");
    // The init method may return another object than alloc did, so only its result is put into the
    // Owned.
    return Owned(send<Id>(allocated, "initWithBytes:length:encoding:", static_cast<const void*>(utf8.data()),
                          static_cast<NSUInteger>(utf8.size()), kNSUTF8StringEncoding));
}

}  // namespace objc
