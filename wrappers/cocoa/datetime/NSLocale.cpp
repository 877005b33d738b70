#include "wrappers/cocoa/datetime/NSLocale.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/core/CocoaClasses.h"

namespace Cocoa {

namespace {

framework::Ref<NSLocale> wrap(objc::Id answer) {
    return answer ? framework::New<NSLocale>(answer, false) : nullptr;
}

}  // namespace

objc::ClassRef NSLocale::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSLocale");
    return cls;
}

void NSLocale::Constructor(const framework::String& identifier) {
    objc::Owned native = objc::toNSString(identifier);
    objc::Id allocated = Allocate(framework::String("NSLocale"));
    NSObject::Constructor(InitializeWith(allocated, "initWithLocaleIdentifier:", native.get()), true);
}

framework::Ref<NSLocale> NSLocale::CurrentLocale() { return wrap(objc::send<objc::Id>(ClassRef(), "currentLocale")); }

framework::Ref<NSLocale> NSLocale::SystemLocale() { return wrap(objc::send<objc::Id>(ClassRef(), "systemLocale")); }

framework::String NSLocale::LocaleIdentifier() const {
    objc::Owned identifier = objc::retained(objc::send<objc::Id>(id(), "localeIdentifier"));
    return objc::toString(identifier.get());
}

}  // namespace Cocoa
