/*
 * Checks for an Avahi daemon, builds and corrects error dictionaries, and remembers a user's
 * delegate for a discovery object. The delegate is stored through KeptState under one key, which
 * the setter and getter here share and Tell in the header reads through the getter.
 */
#include "platform/gnustep/ServiceDiscovery.h"

#include <avahi-client/client.h>
#include <dlfcn.h>
#include <avahi-common/simple-watch.h>

#include <memory>

#include "platform/gnustep/KeptState.h"
#include "platform/objc/Classes.h"

namespace gnustep {

namespace {

objc::Id errorKey(const char* name) {
    auto* key = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, name));
    return key ? *key : nullptr;
}

objc::Id number(objc::NSInteger value) {
    return objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithInteger:", value);
}

// Avahi reports state changes to a callback; the probe needs only to know whether a client could
// be made.
void ignoreState(AvahiClient*, AvahiClientState, void*) {}

}  // namespace

bool ServiceDiscovery::DaemonAnswers() {
    std::unique_ptr<AvahiSimplePoll, decltype(&avahi_simple_poll_free)> poll(avahi_simple_poll_new(),
                                                                            &avahi_simple_poll_free);
    if (!poll) return false;
    int error = 0;
    // Without the no-fail flag the client is refused at once when no daemon is on the bus.
    AvahiClient* client =
        avahi_client_new(avahi_simple_poll_get(poll.get()), AvahiClientFlags(0), &ignoreState, nullptr, &error);
    // Any failure to make the client counts as no daemon; the error code is not looked at.
    if (!client) return false;
    // The client uses the poll object, so it goes first; the poll is freed afterwards, on leaving
    // the scope.
    avahi_client_free(client);
    return true;
}

objc::Id ServiceDiscovery::Error(objc::NSInteger code) {
    objc::Id error = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
    objc::send(error, "setObject:forKey:", number(code), errorKey("NSNetServicesErrorCode"));
    objc::send(error, "setObject:forKey:", number(ErrorDomain), errorKey("NSNetServicesErrorDomain"));
    return error;
}

objc::Id ServiceDiscovery::WithDomain(objc::Id error) {
    if (!error) return nullptr;
    // Works on a copy: the caller's dictionary stays unchanged, and entries other than the domain
    // carry over.
    objc::Id fixed = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionaryWithDictionary:", error);
    objc::send(fixed, "setObject:forKey:", number(ErrorDomain), errorKey("NSNetServicesErrorDomain"));
    return fixed;
}

// Delegates are not retained, as the platform's own are not: the pointer alone is kept.
void ServiceDiscovery::SetUserDelegate(objc::Id object, objc::Id delegate) {
    KeptState::SetInteger(object, "serviceDelegate", reinterpret_cast<objc::NSInteger>(delegate));
}

objc::Id ServiceDiscovery::UserDelegate(objc::Id object) {
    // An object without a stored delegate reads as 0 and so as nil, the same as one whose delegate
    // was set to nil.
    return reinterpret_cast<objc::Id>(KeptState::Integer(object, "serviceDelegate", 0));
}

}  // namespace gnustep
