#pragma once
#include <cstdint>

#include "wrappers/core/LibraryExceptions.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSArray;
class NSDictionary;

// A native error: a domain, a code and a dictionary of further information. It turns itself into the
// library's MacOSError.
class NSError : public NSObject {
public:
    using NSObject::NSObject;
    // A nil user information, or a wrapper of nil, sends nil.
    NSError(const framework::String& domain, int32_t code, const framework::Ref<NSDictionary>& userInfo) {
        NSError::Constructor(domain, code, userInfo);
    }

    using NSObject::Constructor;
    virtual void Constructor(const framework::String& domain, int32_t code, const framework::Ref<NSDictionary>& userInfo);
    // The trimmed domain and description joined by ": ", each left out when blank, with the error's code.
    virtual MacOSError Operator_ConvertMacOSError() const;
    explicit operator MacOSError() const { return Operator_ConvertMacOSError(); }

    // Nil where the platform makes no error.
    static framework::Ref<NSError> Create(const framework::String& domain, int32_t code,
                                          const framework::Ref<NSDictionary>& userInfo);

    int32_t Code() const;  // the platform keeps 64 bits; the library's codes are 32
    framework::String Domain() const;
    framework::String HelpAnchor() const;  // "" before 10.6, sending nothing
    framework::String LocalizedDescription() const;
    framework::String LocalizedFailureReason() const;
    framework::Ref<NSArray> LocalizedRecoveryOptions() const;  // nil for none
    framework::String LocalizedRecoverySuggestion() const;
    objc::Id RecoveryAttempter() const;                      // raw: neither wrapped nor retained
    framework::Ref<NSDictionary> UserInfo() const;          // nil for none

    // The standard domains and keys, looked up by name on every call; "" where the system has none.
    static framework::String NSErrorFailingURLStringKey();
    static framework::String NSFilePathErrorKey();
    static framework::String NSHelpAnchorErrorKey();
    static framework::String NSLocalizedDescriptionKey();
    static framework::String NSLocalizedFailureReasonErrorKey();
    static framework::String NSLocalizedRecoveryOptionsErrorKey();
    static framework::String NSLocalizedRecoverySuggestionErrorKey();
    static framework::String NSMachErrorDomain();
    static framework::String NSOSStatusErrorDomain();
    static framework::String NSPOSIXErrorDomain();
    static framework::String NSRecoveryAttempterErrorKey();
    static framework::String NSStringEncodingErrorKey();
    static framework::String NSUnderlyingErrorKey();
    static framework::String NSURLErrorFailingURLErrorKey();
    static framework::String NSURLErrorFailingURLPeerTrustErrorKey();
    static framework::String NSURLErrorFailingURLStringErrorKey();
    static framework::String NSURLErrorKey();

    framework::String ClassName() const override { return "Cocoa.NSError"; }

private:
    framework::String text(const char* selector) const;
};

// An error a native call left in its out-slot replaces the caller's wrapper; none leaves it as it was.
inline void HandBackError(objc::Id error, framework::Ref<NSError>& into) {
    if (error) into = framework::New<NSError>(error, false);
}

}  // namespace Cocoa
