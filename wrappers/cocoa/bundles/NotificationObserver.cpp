#include "wrappers/cocoa/bundles/NotificationObserver.h"

#include <cstdio>
#include <exception>
#include <string>
#include <unordered_map>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "platform/framework/System.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/services/NSNotification.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/DelegateMap.h"
#include "wrappers/core/LibraryExceptions.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

namespace {

constexpr const char* kDispatch = "orvalisDispatchNotification:";

// Native observer -> its wrapper while the wrapper lives: the constructors add the entry and the
// destructor takes it out, so the map never keeps a wrapper alive nor outlives one.
std::unordered_map<objc::Id, NotificationObserver*>& objectMap() {
    static auto* map = new std::unordered_map<objc::Id, NotificationObserver*>();
    return *map;
}

objc::Id defaultCenter() { return objc::send<objc::Id>(NSClassFromString("NSNotificationCenter"), "defaultCenter"); }

// The value of the Cocoa string constant of that symbol name, or the name itself when there is none.
framework::String resolvedName(const framework::String& name) {
    if (name.IsEmpty() || !framework::System::IsFunctionAvailable(name, "Cocoa.framework")) return name;
    auto* constant = static_cast<objc::Id*>(framework::System::FunctionAddress(name, "Cocoa.framework"));
    framework::String value = objc::toString(*constant);
    return value.IsEmpty() ? name : value;
}

}  // namespace

objc::ClassRef NotificationObserver::MakeClass(const char* className, const char* superclassName) {
    objc::ClassBuilder builder(NSClassFromString(superclassName), className);
    if (!builder.Valid())
        throw orvalisException(framework::String("Unable to create ObjC subclass ") + className + " from " +
                               superclassName);
    if (!builder.AddMethod(objc::selector(kDispatch), objc::function_cast<objc::Imp>(&DispatchNotification), "v@:@"))
        return nullptr;
    return builder.Register();
}

objc::ClassRef NotificationObserver::ClassRef() {
    return BuildOnce([] { return MakeClass("orvalisNotificationObserver", "NSObject"); });
}

NotificationObserver::NotificationObserver() : NotificationObserver(defaultCenter()) {}

NotificationObserver::NotificationObserver(objc::Id center) {
    Observer = NSObject::Initialize(NSObject::Allocate(ClassRef()));
    if (Observer) objectMap()[Observer] = this;
    mNotificationCenter = objc::retained(center).take();
}

NotificationObserver::NotificationObserver(const framework::String& name, objc::Id object) : NotificationObserver() {
    Register(name, object);
}

NotificationObserver::~NotificationObserver() {
    try {
        Unregister();
    } catch (const std::exception& caught) {
        std::fprintf(stderr, "NotificationObserver: %s\n", caught.what());
    }
    objc::Owned center{mNotificationCenter}, observer{Observer};
    if (Observer) objectMap().erase(Observer);
}

void NotificationObserver::Register(const framework::String& name, objc::Id object) {
    framework::String resolved = resolvedName(name);
    objc::Owned text = resolved.IsEmpty() ? objc::Owned() : objc::toNSString(resolved);
    objc::send(mNotificationCenter, "addObserver:selector:name:object:", Observer, objc::selector(kDispatch),
               text.get(), object);
}

void NotificationObserver::Unregister() { objc::send(mNotificationCenter, "removeObserver:", Observer); }

void NotificationObserver::deliver(objc::Id notification) {
    // A handler may drop the last reference to this observer: hold it, and the handler, for the call.
    auto keep = weak_from_this().lock();
    Handler handler = HandleNotification;
    if (handler) handler(*this, framework::New<NSNotification>(notification, false));
}

// The native "orvalisDispatchNotification:". Nothing unwinds into the centre: what a handler raises
// is written to standard error and the delivery ends.
void NotificationObserver::DispatchNotification(objc::Id receiver, objc::Sel, objc::Id notification) noexcept {
    try {
        auto entry = objectMap().find(receiver);
        if (entry != objectMap().end()) entry->second->deliver(notification);
    } catch (const std::exception& caught) {
        std::fprintf(stderr, "orvalisDispatchNotification: %s\n", caught.what());
    } catch (...) {
        std::fprintf(stderr, "orvalisDispatchNotification: an unknown exception\n");
    }
}

}  // namespace Cocoa
