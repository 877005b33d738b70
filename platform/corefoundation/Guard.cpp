/*
 * Turns a failure's code and reason into the CFError or CFString a C caller receives: each
 * reportFailure builds the new object, then swaps it into the out-parameter, whose holder must
 * release it.
 */
#include "platform/corefoundation/Guard.h"

#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFError.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/Owned.h"

namespace corefoundation {

// Any bytes that are no UTF-8 (a native exception's reason may carry them) are made readable as Latin-1.
CFStringRef newReason(const char* reason) noexcept {
    if (CFStringRef text = CFStringCreateWithCString(nullptr, reason, kCFStringEncodingUTF8)) return text;
    return CFStringCreateWithCString(nullptr, reason, kCFStringEncodingISOLatin1);
}

CFErrorRef newError(CFIndex code, const char* reason) noexcept {
    CoreFoundation::Owned<CFStringRef> text{newReason(reason)};
    const void* keys[] = {kCFErrorLocalizedDescriptionKey};
    const void* values[] = {text.get()};
    // When no text could be made the count is 0, so the NULL in values is not stored and the error
    // carries just its domain and code.
    CoreFoundation::Owned<CFDictionaryRef> info{CFDictionaryCreate(nullptr, keys, values, text.get() ? 1 : 0,
                                                                   &kCFTypeDictionaryKeyCallBacks,
                                                                   &kCFTypeDictionaryValueCallBacks)};
    return CFErrorCreate(nullptr, kCFErrorDomainCocoa, code, info.get());
}

namespace {

template <typename Ref>
void replace(Ref* into, Ref made) {
    // The slot must hold NULL or an owned reference, never an uninitialised pointer; guarded sets
    // it to NULL before the body runs.
    if (*into) CFRelease(*into);
    *into = made;
}

}  // namespace

void reportFailure(CFErrorRef* error, CFIndex code, const char* reason) noexcept {
    if (error) replace(error, newError(code, reason));
}

// Plain text has no place for the code, so it is dropped.
void reportFailure(CFStringRef* errorString, CFIndex, const char* reason) noexcept {
    if (errorString) replace(errorString, newReason(reason));
}

}  // namespace corefoundation
