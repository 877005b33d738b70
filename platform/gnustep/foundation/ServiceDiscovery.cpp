/*
 * Probes for a discovery daemon, builds the error dictionaries of service discovery, and puts a
 * relay object between GNUstep and the delegates users set. InsertRelay records a class's relay
 * and original setter in a shared map, then replaces the class's delegate accessors. From then on
 * the setter keeps the user's pointer in KeptState and hands GNUstep the relay, while the getter
 * and UserDelegate read the user's pointer back.
 */
#include "platform/gnustep/foundation/ServiceDiscovery.h"

#include <avahi-client/client.h>
#include <dlfcn.h>
#include <avahi-common/simple-watch.h>

#include <map>
#include <memory>

#include "platform/gnustep/foundation/KeptState.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"

namespace gnustep {

namespace {

// dlsym gives the address of the exported variable, not the string object it holds, hence the
// dereference; null when no loaded library exports the name.
objc::Id errorKey(const char* name) {
    auto* key = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, name));
    return key ? *key : nullptr;
}

objc::Id number(objc::NSInteger value) {
    return objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithInteger:", value);
}

// DaemonAnswers judges by whether the client could be created, so state changes need no handling.
void ignoreState(AvahiClient*, AvahiClientState, void*) {}

struct Relay {
    Original setDelegate;
    objc::Id object = nullptr;  // kept for the run
};

std::map<objc::ClassRef, Relay>& relays() {
    // Allocated once and not deleted, so the map outlives static destructors that may still set a
    // delegate at exit.
    static auto* map = new std::map<objc::ClassRef, Relay>();
    return *map;
}

// Climbs from the object's class, so an instance of a subclass finds the relay registered for its
// nearest ancestor.
const Relay* relayOf(objc::Id object) {
    for (objc::ClassRef cls = objc::classOf(object); cls; cls = objc::superclassOf(cls))
        if (auto entry = relays().find(cls); entry != relays().end()) return &entry->second;
    return nullptr;
}

// Delegates are not retained, as the platform's own are not: the pointer alone is kept.
void setDelegate(objc::Id self, objc::Sel selector, objc::Id delegate) noexcept {
    ServiceDiscovery::Relayed("setDelegate:", [&] {
        const Relay* relay = relayOf(self);
        if (!relay) return;
        KeptState::SetInteger(self, "serviceDelegate", reinterpret_cast<objc::NSInteger>(delegate));
        // A nil delegate goes through as nil, not as the relay, so GNUstep sees that there is
        // none.
        relay->setDelegate.call<void>(self, selector, delegate ? relay->object : objc::Id{});
    });
}

objc::Id delegate(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("delegate", nullptr, [&] { return ServiceDiscovery::UserDelegate(self); });
}

}  // namespace

bool ServiceDiscovery::DaemonAnswers() {
    std::unique_ptr<AvahiSimplePoll, decltype(&avahi_simple_poll_free)> poll(avahi_simple_poll_new(),
                                                                            &avahi_simple_poll_free);
    if (!poll) return false;
    int error = 0;
    // Without the no-fail flag the client is refused at once when no daemon is on the bus.
    AvahiClient* client =
        avahi_client_new(avahi_simple_poll_get(poll.get()), AvahiClientFlags(0), &ignoreState, nullptr, &error);
    if (!client) return false;
    // The client runs on the poll's API and must go first; the poll is freed on return.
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
    // Works on a copy: the caller's dictionary keeps its domain entry, and the other entries carry
    // over.
    objc::Id fixed = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionaryWithDictionary:", error);
    objc::send(fixed, "setObject:forKey:", number(ErrorDomain), errorKey("NSNetServicesErrorDomain"));
    return fixed;
}

void ServiceDiscovery::InsertRelay(objc::ClassRef cls, const char* relayClassName,
                                   std::initializer_list<RelayMethod> methods) {
    objc::ClassBuilder builder(objc::lookUpClass("NSObject"), relayClassName);
    for (const RelayMethod& method : methods) builder.AddMethod(objc::selector(method.selector), method.implementation, method.types);
    objc::ClassRef relayClass = builder.Register();
    Relay& relay = relays()[cls];
    // The reference from alloc is not released, which keeps the relay alive.
    relay.object = objc::send<objc::Id>(objc::send<objc::Id>(relayClass, "alloc"), "init");
    relay.setDelegate = replace(cls, "setDelegate:", objc::function_cast<objc::Imp>(&setDelegate));
    // GNUstep's own getter would answer the relay, as that is what its setter was given.
    replace(cls, "delegate", objc::function_cast<objc::Imp>(&delegate));
}

objc::Id ServiceDiscovery::UserDelegate(objc::Id object) {
    // Zero, the default when nothing was stored, reads back as nil.
    return reinterpret_cast<objc::Id>(KeptState::Integer(object, "serviceDelegate", 0));
}

}  // namespace gnustep
