#pragma once
#include <functional>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/objc/Runtime.h"

namespace Cocoa {

class NSNotification;

// Turns the notifications a native centre delivers into the HandleNotification event. Each observer
// owns one native observer object of the run-time class "orvalisNotificationObserver" and holds one
// reference to its centre; destroying it unregisters it, so no later delivery reaches it.
class NotificationObserver : public framework::Object {
public:
    using Handler = std::function<void(NotificationObserver& observer, const framework::Ref<NSNotification>& notification)>;

    NotificationObserver();                                   // on the default centre, registered for nothing
    explicit NotificationObserver(objc::Id center);          // on that centre; a nil centre never delivers
    NotificationObserver(const framework::String& name, objc::Id object);  // default centre, then Register
    ~NotificationObserver() override;
    NotificationObserver(const NotificationObserver&) = delete;
    NotificationObserver& operator=(const NotificationObserver&) = delete;

    // A name that is the symbol of a Cocoa string constant stands for the constant's value; an empty
    // name registers for every name; a nil object for every sender. Each call adds a registration.
    virtual void Register(const framework::String& name, objc::Id object);
    // Ends every registration of this observer on its centre.
    virtual void Unregister();

    Handler HandleNotification;

    framework::String ClassName() const override { return "Cocoa.NotificationObserver"; }

private:
    static objc::ClassRef ClassRef();
    static objc::ClassRef MakeClass(const char* className, const char* superclassName);
    static void DispatchNotification(objc::Id receiver, objc::Sel selector, objc::Id notification) noexcept;
    void deliver(objc::Id notification);

    objc::Id Observer = nullptr;
    objc::Id mNotificationCenter = nullptr;
};

}  // namespace Cocoa
