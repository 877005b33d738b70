#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSDictionary;
class NSNotification;

// A native notification centre. Observers register through NotificationObserver, not here.
class NSNotificationCenter : public NSObject {
public:
    using NSObject::NSObject;
    NSNotificationCenter() = default;

    // The one wrapper of the process's default centre.
    static framework::Ref<NSNotificationCenter> DefaultCenter();

    // Observers register through NotificationObserver, so this registers nothing.
    virtual void AddObserver() {}
    // Nil wrappers, and wrappers of nothing, go as nil.
    virtual void PostNotification(const framework::Ref<NSNotification>& notification);
    virtual void PostNotification(const framework::String& name, const framework::Ref<NSObject>& object);
    virtual void PostNotification(const framework::String& name, const framework::Ref<NSObject>& object,
                                  const framework::Ref<NSDictionary>& userInfo);
    virtual void RemoveObserver(const framework::Ref<NSObject>& observer);
    // An empty name goes as nil, every name, as the observer registers it.
    virtual void RemoveObserver(const framework::Ref<NSObject>& observer, const framework::String& name,
                                const framework::Ref<NSObject>& object);

    framework::String ClassName() const override { return "Cocoa.NSNotificationCenter"; }

private:
    static objc::ClassRef ClassRef();
    objc::Id receiver() const;  // NilObjectException for a wrapper of nothing
};

}  // namespace Cocoa
