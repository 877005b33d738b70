#include "wrappers/cocoa/bundles/NSException.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"

namespace Cocoa {

NSException::NSException(objc::Id error) {
    // The native code is an NSInteger; the exception's number is the framework's 32-bit one.
    ErrorNumber = static_cast<int32_t>(objc::send<objc::NSInteger>(error, "code"));
    Message = objc::toString(objc::send<objc::Id>(error, "localizedDescription"));
    Domain = objc::toString(objc::send<objc::Id>(error, "domain"));
}

NSException::NSException(const framework::String& message, const framework::String& domain) {
    Message = message;
    Domain = domain;
}

}  // namespace Cocoa
