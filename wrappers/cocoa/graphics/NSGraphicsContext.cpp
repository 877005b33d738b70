#include "wrappers/cocoa/graphics/NSGraphicsContext.h"

#include "platform/objc/Send.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSGraphicsContext>("NSGraphicsContext");
}

objc::ClassRef NSGraphicsContext::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSGraphicsContext");
    return cls;
}

framework::Ref<NSGraphicsContext> NSGraphicsContext::CurrentContext() {
    objc::Id current = objc::send<objc::Id>(ClassRef(), "currentContext");
    return current ? framework::New<NSGraphicsContext>(current, false) : nullptr;
}

bool NSGraphicsContext::HasCurrentContext() { return objc::send<objc::Id>(ClassRef(), "currentContext") != nullptr; }

void NSGraphicsContext::CurrentContext(const framework::Ref<NSGraphicsContext>& context) {
    objc::send(ClassRef(), "setCurrentContext:", NativeOf(context.get()));
}

}  // namespace Cocoa
