/*
 * Lets framework code post notifications to the platform's notification centre and remove
 * observers from it. The posting and removing calls fetch their target through receiver(), turn
 * framework strings into native ones, unwrap object arguments with NativeOf and then send one
 * message. DefaultCenter hands out a single shared wrapper held in a function-local static, so
 * repeated calls reach the same native centre without making a new wrapper.
 */
#include "wrappers/cocoa/services/NSNotificationCenter.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/services/NSNotification.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSNotificationCenter>("NSNotificationCenter");
}

objc::ClassRef NSNotificationCenter::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSNotificationCenter");
    return cls;
}

framework::Ref<NSNotificationCenter> NSNotificationCenter::DefaultCenter() {
    // Kept for the whole run and never torn down, so that no release runs after the runtime is gone.
    static auto* shared = new framework::Ref<NSNotificationCenter>(
        framework::New<NSNotificationCenter>(objc::send<objc::Id>(ClassRef(), "defaultCenter"), false));
    return *shared;
}

objc::Id NSNotificationCenter::receiver() const {
    // Checked here because Objective-C ignores a message to nil: without the throw, a post or a
    // removal on an empty wrapper would vanish without a sign.
    if (!id()) throw framework::NilObjectException("The notification centre is nil");
    return id();
}

void NSNotificationCenter::PostNotification(const framework::Ref<NSNotification>& notification) {
    objc::send(receiver(), "postNotification:", NativeOf(notification.get()));
}

void NSNotificationCenter::PostNotification(const framework::String& name, const framework::Ref<NSObject>& object) {
    // The owned string has to stay in a local until the send returns, since get() only lends its
    // pointer.
    objc::Owned text = objc::toNSString(name);
    objc::send(receiver(), "postNotificationName:object:", text.get(), NativeOf(object.get()));
}

void NSNotificationCenter::PostNotification(const framework::String& name, const framework::Ref<NSObject>& object,
                                            const framework::Ref<NSDictionary>& userInfo) {
    objc::Owned text = objc::toNSString(name);
    objc::send(receiver(), "postNotificationName:object:userInfo:", text.get(), NativeOf(object.get()),
               NativeOf(userInfo.get()));
}

void NSNotificationCenter::RemoveObserver(const framework::Ref<NSObject>& observer) {
    objc::send(receiver(), "removeObserver:", NativeOf(observer.get()));
}

void NSNotificationCenter::RemoveObserver(const framework::Ref<NSObject>& observer, const framework::String& name,
                                          const framework::Ref<NSObject>& object) {
    // A native empty string would be matched as a literal name, so an empty Owned is passed
    // instead, which lets the removal cover notifications of whatever name.
    objc::Owned text = name.IsEmpty() ? objc::Owned() : objc::toNSString(name);
    objc::send(receiver(), "removeObserver:name:object:", NativeOf(observer.get()), text.get(), NativeOf(object.get()));
}

}  // namespace Cocoa
