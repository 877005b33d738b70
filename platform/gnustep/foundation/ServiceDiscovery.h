#pragma once
#include <initializer_list>

#include "platform/gnustep/foundation/Replacement.h"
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

    // A delegate message of the relay: (selector, implementation, type encoding).
    struct RelayMethod {
        const char* selector;
        objc::Imp implementation;
        const char* types;
    };
    // Puts one shared relay object, of a class built from the methods, between the class's objects and
    // their users' delegates: GNUstep calls the relay, and -delegate answers the user's own.
    static void InsertRelay(objc::ClassRef cls, const char* relayClassName, std::initializer_list<RelayMethod> methods);
    static objc::Id UserDelegate(objc::Id object);

    // Runs a relay's or a replacement's body; what it raises is written to standard error.
    template <typename Body>
    static void Relayed(const char* name, Body body) noexcept {
        guarded(name, 0, [&] {
            body();
            return 0;
        });
    }

    // Sends the message to the object's user delegate where it answers to it.
    template <typename... Args>
    static void Tell(objc::Id object, const char* selector, Args... args) {
        objc::Id delegate = UserDelegate(object);
        if (delegate && objc::send<objc::BOOL>(delegate, "respondsToSelector:", sel_registerName(selector)))
            objc::send(delegate, selector, object, args...);
    }
};

}  // namespace gnustep
