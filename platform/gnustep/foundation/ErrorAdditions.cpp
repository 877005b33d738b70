#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/objc/Send.h"

// The error keys and domains GNUstep does not export, valued by their own names as GNUstep's are. They
// are set when the additions install, before any caller can look them up by name.
extern "C" {
[[gnu::visibility("default")]] objc::Id NSHelpAnchorErrorKey = nullptr;
[[gnu::visibility("default")]] objc::Id NSMachErrorDomain = nullptr;
[[gnu::visibility("default")]] objc::Id NSURLErrorFailingURLPeerTrustErrorKey = nullptr;
}

namespace gnustep {

namespace {

// Kept for the whole run, as the platform's own constants are.
void name(objc::Id& constant, const char* value) {
    if (!constant) constant = objc::toNSString(value).take();
}

// -[NSError helpAnchor]: the anchor the error's information names, nil for none.
objc::Id helpAnchor(objc::Id self, objc::Sel) noexcept {
    try {
        objc::Id info = objc::send<objc::Id>(self, "userInfo");
        return objc::send<objc::Id>(info, "objectForKey:", NSHelpAnchorErrorKey);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void AddErrorMethods() {
    name(NSHelpAnchorErrorKey, "NSHelpAnchorErrorKey");
    name(NSMachErrorDomain, "NSMachErrorDomain");
    name(NSURLErrorFailingURLPeerTrustErrorKey, "NSURLErrorFailingURLPeerTrustErrorKey");
    class_addMethod(objc_getClass("NSError"), sel_registerName("helpAnchor"), objc::function_cast<objc::Imp>(&helpAnchor),
                    "@16@0:8");
}

}  // namespace gnustep
