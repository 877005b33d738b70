/*
 * Wraps a native notification: Create builds one from a name, an object and a dictionary, and the
 * accessors read these back from the native object on each call. Operator_ConvertDictionary
 * gathers the accessors' results into a framework dictionary, which VariantValue returns as a
 * variant.
 */
#include "wrappers/cocoa/services/NSNotification.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSNotification>("NSNotification");
}

objc::ClassRef NSNotification::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSNotification");
    return cls;
}

framework::Ref<NSNotification> NSNotification::Create(const framework::String& name, const framework::Ref<NSObject>& object,
                                                      const framework::Ref<NSDictionary>& userInfo) {
    // Held for the whole function, since both forms of the message below use the string.
    objc::Owned text = objc::toNSString(name);
    objc::Id info = NativeOf(userInfo.get());
    // Without a native dictionary the shorter message is sent, so the notification has no user
    // info at all.
    objc::Id made = info ? objc::send<objc::Id>(ClassRef(), "notificationWithName:object:userInfo:", text.get(),
                                                NativeOf(object.get()), info)
                         : objc::send<objc::Id>(ClassRef(), "notificationWithName:object:", text.get(),
                                                NativeOf(object.get()));
    return made ? framework::New<NSNotification>(made, false) : nullptr;
}

framework::String NSNotification::Name() const {
    objc::Owned name = objc::retained(objc::send<objc::Id>(id(), "name"));
    return objc::toString(name.get());
}

// Each call makes a new wrapper of the base type, so compare native ids, not wrappers, to tell
// whether two notifications share an object.
framework::Ref<NSObject> NSNotification::AssociatedObject() const {
    objc::Id object = objc::send<objc::Id>(id(), "object");
    return object ? framework::New<NSObject>(object, false) : nullptr;
}

framework::Ref<NSDictionary> NSNotification::UserInfo() const {
    objc::Id info = objc::send<objc::Id>(id(), "userInfo");
    return info ? framework::New<NSDictionary>(info, false) : nullptr;
}

framework::Ref<framework::Dictionary> NSNotification::Operator_ConvertDictionary() const {
    auto converted = framework::New<framework::Dictionary>();
    // Name and AssociatedObject are set in every case, UserInfo only when there is one. A
    // notification "Saved" with neither object nor user info gives two entries, with a null
    // reference under AssociatedObject.
    converted->SetValue("Name", Name());
    converted->SetValue("AssociatedObject", framework::Variant(AssociatedObject()));
    if (auto info = UserInfo()) converted->SetValue("UserInfo", info->VariantValue());
    return converted;
}

framework::Variant NSNotification::VariantValue() const { return framework::Variant(Operator_ConvertDictionary()); }

}  // namespace Cocoa
