#include "wrappers/cocoa/text/NSAttributedString.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSAttributedString>("NSAttributedString");
}  // namespace

NSAttributedString::NSAttributedString(const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    NSObject::Constructor(InitializeWith(Allocate("NSAttributedString"), "initWithString:", native.get()), true);
}

}  // namespace Cocoa
