/*
 * Builds native error objects from a domain, a 32-bit code and an optional dictionary, reads their
 * parts back as library values, and folds one into a MacOSError. Strings going in are held by
 * objc::Owned for the length of the call; strings coming out pass through text(). An object made
 * by allocation and initialisation goes to the base Constructor as already owned, while one
 * answered by a factory message or a getter goes through WrapUnowned. The domain and key names are
 * looked up separately and need no error object.
 */
#include "wrappers/cocoa/bundles/NSError.h"

#include <string>

#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/SystemVersion.h"

namespace Cocoa {

namespace {

using objc::Id;

// The reference is tested first because the comparison is called through it; a result of 0 against
// nullptr means the wrapper holds no object.
Id userInfoArgument(const framework::Ref<NSDictionary>& userInfo) {
    return userInfo && userInfo->Operator_Compare(nullptr) != 0 ? userInfo->id() : nullptr;
}

// Works on UTF-8 bytes. The six blanks are ASCII, and no byte of a multi-byte character equals
// one, so trimming cannot split a character.
framework::String trimmed(const framework::String& text) {
    constexpr const char* blanks = " \t\r\n\f\v";
    std::string bytes = text.ToUTF8();
    std::size_t first = bytes.find_first_not_of(blanks);
    // Text of blanks alone has to leave here: npos as a start position would make substr throw.
    if (first == std::string::npos) return "";
    // For " disk \n" first is 1 and the last non-blank is 4, so 4 - 1 + 1 = 4 bytes are kept:
    // "disk".
    return framework::String(bytes.substr(first, bytes.find_last_not_of(blanks) - first + 1).c_str());
}

}  // namespace

void NSError::Constructor(const framework::String& domain, int32_t code, const framework::Ref<NSDictionary>& userInfo) {
    objc::Owned nativeDomain = objc::toNSString(domain);
    Id allocated = Allocate(framework::String("NSError"));
    // An initialiser may answer another object than the allocated one, or nil, so its result is
    // what the wrapper takes. The true marks the reference as already owned, as allocation gives
    // one.
    NSObject::Constructor(InitializeWith(allocated, "initWithDomain:code:userInfo:", nativeDomain.get(),
                                         static_cast<objc::NSInteger>(code), userInfoArgument(userInfo)),
                          true);
}

framework::Ref<NSError> NSError::Create(const framework::String& domain, int32_t code,
                                        const framework::Ref<NSDictionary>& userInfo) {
    objc::Owned nativeDomain = objc::toNSString(domain);
    return WrapUnowned<NSError>(objc::send<Id>(NSClassFromString("NSError"), "errorWithDomain:code:userInfo:",
                                               nativeDomain.get(), static_cast<objc::NSInteger>(code),
                                               userInfoArgument(userInfo)));
}

MacOSError NSError::Operator_ConvertMacOSError() const {
    framework::String domain = trimmed(Domain()), description = trimmed(Description());
    framework::String message = domain;
    // Domain "A" with description "B" gives "A: B"; a blank description leaves "A", and a blank
    // domain leaves "B". With both blank the message is empty and only the code tells the error.
    if (description.LenB() > 0) message = domain.LenB() > 0 ? domain + ": " + description : description;
    return MacOSError(Code(), message);
}

// The answer is retained until the conversion is done, so the native string cannot go away while
// it is read.
framework::String NSError::text(const char* selector) const {
    objc::Owned answer = objc::retained(objc::send<Id>(id(), selector));
    return objc::toString(answer.get());
}

// The cast keeps the low 32 bits: a native code of 4294967298 comes back as 2.
int32_t NSError::Code() const { return static_cast<int32_t>(objc::send<objc::NSInteger>(id(), "code")); }
framework::String NSError::Domain() const { return text("domain"); }
framework::String NSError::HelpAnchor() const { return SystemVersion::IsAtLeast10_6() ? text("helpAnchor") : ""; }
framework::String NSError::LocalizedDescription() const { return text("localizedDescription"); }
framework::String NSError::LocalizedFailureReason() const { return text("localizedFailureReason"); }
framework::String NSError::LocalizedRecoverySuggestion() const { return text("localizedRecoverySuggestion"); }

framework::Ref<NSArray> NSError::LocalizedRecoveryOptions() const {
    return WrapUnowned<NSArray>(objc::send<Id>(id(), "localizedRecoveryOptions"));
}

Id NSError::RecoveryAttempter() const { return objc::send<Id>(id(), "recoveryAttempter"); }

framework::Ref<NSDictionary> NSError::UserInfo() const { return WrapUnowned<NSDictionary>(objc::send<Id>(id(), "userInfo")); }

// #name makes the method's own name the symbol looked up, so each name below must be spelled
// exactly like the Cocoa constant.
#define CORVANE_ERROR_CONSTANT(name) \
    framework::String NSError::name() { return StringConstant(#name); }
CORVANE_ERROR_CONSTANT(NSErrorFailingURLStringKey)
CORVANE_ERROR_CONSTANT(NSFilePathErrorKey)
CORVANE_ERROR_CONSTANT(NSHelpAnchorErrorKey)
CORVANE_ERROR_CONSTANT(NSLocalizedDescriptionKey)
CORVANE_ERROR_CONSTANT(NSLocalizedFailureReasonErrorKey)
CORVANE_ERROR_CONSTANT(NSLocalizedRecoveryOptionsErrorKey)
CORVANE_ERROR_CONSTANT(NSLocalizedRecoverySuggestionErrorKey)
CORVANE_ERROR_CONSTANT(NSMachErrorDomain)
CORVANE_ERROR_CONSTANT(NSOSStatusErrorDomain)
CORVANE_ERROR_CONSTANT(NSPOSIXErrorDomain)
CORVANE_ERROR_CONSTANT(NSRecoveryAttempterErrorKey)
CORVANE_ERROR_CONSTANT(NSStringEncodingErrorKey)
CORVANE_ERROR_CONSTANT(NSUnderlyingErrorKey)
CORVANE_ERROR_CONSTANT(NSURLErrorFailingURLErrorKey)
CORVANE_ERROR_CONSTANT(NSURLErrorFailingURLPeerTrustErrorKey)
CORVANE_ERROR_CONSTANT(NSURLErrorFailingURLStringErrorKey)
CORVANE_ERROR_CONSTANT(NSURLErrorKey)
#undef CORVANE_ERROR_CONSTANT

}  // namespace Cocoa
