#include "platform/corefoundation/Guard.h"

#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFError.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/Owned.h"

namespace corefoundation {

namespace {

// The reason as text, with any bytes that are no UTF-8 (a native exception's reason may carry them) made
// readable as Latin-1.
CFStringRef reasonText(const char* reason) {
    if (CFStringRef text = CFStringCreateWithCString(nullptr, reason, kCFStringEncodingUTF8)) return text;
    return CFStringCreateWithCString(nullptr, reason, kCFStringEncodingISOLatin1);
}

template <typename Ref>
void replace(Ref* into, Ref made) {
    if (*into) CFRelease(*into);
    *into = made;
}

}  // namespace

void reportFailure(CFErrorRef* error, CFIndex code, const char* reason) noexcept {
    if (!error) return;
    CoreFoundation::Owned<CFStringRef> text{reasonText(reason)};
    const void* keys[] = {kCFErrorLocalizedDescriptionKey};
    const void* values[] = {text.get()};
    CoreFoundation::Owned<CFDictionaryRef> info{CFDictionaryCreate(nullptr, keys, values, text.get() ? 1 : 0,
                                                                   &kCFTypeDictionaryKeyCallBacks,
                                                                   &kCFTypeDictionaryValueCallBacks)};
    replace(error, CFErrorCreate(nullptr, kCFErrorDomainCocoa, code, info.get()));
}

void reportFailure(CFStringRef* errorString, CFIndex, const char* reason) noexcept {
    if (errorString) replace(errorString, reasonText(reason));
}

}  // namespace corefoundation
