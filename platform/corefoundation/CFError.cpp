/*
 * Implements errors as Foundation NSError objects and defines the shared domain and key strings.
 * The strings are looked up among the symbols of the loaded libraries when this code loads, so
 * that they are Foundation's own objects where possible. The functions then pass domain, code and
 * user info straight to and from the NSError.
 */
#include "platform/corefoundation/CFError.h"

#include <dlfcn.h>

#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/framework/NSStringBridge.h"

using namespace corefoundation;

namespace {
// Foundation's own key or domain, so that errors made by either side read alike; the text when Foundation
// lacks it. Constants live for the whole run.
CFStringRef constant(const char* foundationName, const char* text) {
    // dlsym gives the address of Foundation's variable, not the string in it, hence the extra
    // dereference. The variable may still be nil at load time if Foundation has not filled it yet,
    // and then the text is used.
    if (auto foundation = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, foundationName)); foundation && *foundation)
        return fromId<CFStringRef>(*foundation);
    // take() gives up ownership without a release, which is what keeps the string alive for good.
    return fromId<CFStringRef>(objc::toNSString(text).take());
}
}  // namespace

extern "C" {

const CFStringRef kCFErrorDomainPOSIX = constant("NSPOSIXErrorDomain", "NSPOSIXErrorDomain");
const CFStringRef kCFErrorDomainOSStatus = constant("NSOSStatusErrorDomain", "NSOSStatusErrorDomain");
const CFStringRef kCFErrorDomainCocoa = constant("NSCocoaErrorDomain", "NSCocoaErrorDomain");
// The symbol's name and the string it holds differ here, so the two arguments must not be made
// alike: the first is looked up, the second is the key as stored in user info.
const CFStringRef kCFErrorLocalizedDescriptionKey = constant("NSLocalizedDescriptionKey", "NSLocalizedDescription");
const CFStringRef kCFErrorLocalizedFailureReasonKey = constant("NSLocalizedFailureReasonErrorKey", "NSLocalizedFailureReason");
const CFStringRef kCFErrorUnderlyingErrorKey = constant("NSUnderlyingErrorKey", "NSUnderlyingError");

CFTypeID CFErrorGetTypeID(void) { return kTypeError; }

CFErrorRef CFErrorCreate(CFAllocatorRef, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo) {
    if (!domain) return nullptr;
    return guarded(nullptr, [&] {
        return fromId<CFErrorRef>(create("NSError", "initWithDomain:code:userInfo:", toId(domain),
                                         static_cast<objc::NSInteger>(code), toId(userInfo)));
    });
}

// The domain is lent by the error; the caller must not release it.
CFStringRef CFErrorGetDomain(CFErrorRef error) {
    return guarded(nullptr, [&] { return fromId<CFStringRef>(objc::send<objc::Id>(toId(error), "domain")); });
}

CFIndex CFErrorGetCode(CFErrorRef error) {
    return guarded(0, [&] { return static_cast<CFIndex>(objc::send<objc::NSInteger>(toId(error), "code")); });
}

CFDictionaryRef CFErrorCopyUserInfo(CFErrorRef error) {
    if (!error) return nullptr;
    return guarded(nullptr, [&] {
        objc::Id info = objc::send<objc::Id>(toId(error), "userInfo");
        // An error without user info answers an empty dictionary, so the caller can look keys up
        // without a null test and releases the result either way.
        if (!info) return fromId<CFDictionaryRef>(create("NSDictionary", "init"));
        return fromId<CFDictionaryRef>(made(info, "copy"));
    });
}

CFStringRef CFErrorCopyDescription(CFErrorRef error) {
    if (!error) return nullptr;
    return guarded(nullptr, [&] { return fromId<CFStringRef>(copied(toId(error), "localizedDescription")); });
}

}  // extern "C"
