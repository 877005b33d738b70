#pragma once
#include "platform/objc/Runtime.h"
#include "platform/objc/Send.h"

namespace gnustep {

// What the service and browser additions share: GNUstep's Avahi client asserts (and so aborts the
// process) when no daemon answers, and its error dictionaries carry the object in place of the domain.
class ServiceDiscovery {
public:
    // The platform's error domain of service discovery, as the error dictionaries carry it.
    static constexpr objc::NSInteger ErrorDomain = 10;
    static constexpr objc::NSInteger UnknownError = -72000;

    // True when a discovery daemon takes a client now.
    static bool DaemonAnswers();
    // A new error dictionary (autoreleased) with the code and the platform's domain.
    static objc::Id Error(objc::NSInteger code);
    // The dictionary's code with the platform's domain (autoreleased); nil stays nil.
    static objc::Id WithDomain(objc::Id error);

    // The user's delegate of a service or browser, kept beside the one GNUstep calls.
    static void SetUserDelegate(objc::Id object, objc::Id delegate);
    static objc::Id UserDelegate(objc::Id object);

    // Sends the message to the object's user delegate where it answers to it.
    template <typename... Args>
    static void Tell(objc::Id object, const char* selector, Args... args) {
        objc::Id delegate = UserDelegate(object);
        if (delegate && objc::send<objc::BOOL>(delegate, "respondsToSelector:", sel_registerName(selector)))
            objc::send(delegate, selector, object, args...);
    }
};

}  // namespace gnustep
