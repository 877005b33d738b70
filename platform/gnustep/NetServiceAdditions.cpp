#include <avahi-common/strlst.h>
#include <time.h>

#include "platform/gnustep/Additions.h"
#include "platform/gnustep/KeptState.h"
#include "platform/gnustep/Replacement.h"
#include "platform/gnustep/ServiceDiscovery.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// What a service is doing, as far as its delegate messages must be told apart.
enum Activity : objc::NSInteger { Idle = 0, Resolving = 1, Publishing = 2, PublishFailureTold = 3 };

constexpr objc::NSInteger TimeoutError = -72007;

Activity activityOf(objc::Id service) { return static_cast<Activity>(KeptState::Integer(service, "serviceActivity", Idle)); }
void setActivity(objc::Id service, Activity activity) { KeptState::SetInteger(service, "serviceActivity", activity); }

Original originalInitForResolving, originalPublish, originalResolve, originalStop, originalDictionary,
    originalStartMonitoring, originalSetTXTRecordData;

double now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// ---- The relay: GNUstep calls it, and it tells the user's delegate what the platform would have ----

void willPublish(objc::Id, objc::Sel, objc::Id service) noexcept {
    ServiceDiscovery::Relayed("netServiceWillPublish:", [&] { ServiceDiscovery::Tell(service, "netServiceWillPublish:"); });
}

void didPublish(objc::Id, objc::Sel, objc::Id service) noexcept {
    ServiceDiscovery::Relayed("netServiceDidPublish:", [&] {
        setActivity(service, Idle);
        ServiceDiscovery::Tell(service, "netServiceDidPublish:");
    });
}

void willResolve(objc::Id, objc::Sel, objc::Id service) noexcept {
    ServiceDiscovery::Relayed("netServiceWillResolve:", [&] { ServiceDiscovery::Tell(service, "netServiceWillResolve:"); });
}

void didResolve(objc::Id, objc::Sel, objc::Id service) noexcept {
    ServiceDiscovery::Relayed("netServiceDidResolveAddress:", [&] {
        setActivity(service, Idle);
        ServiceDiscovery::Tell(service, "netServiceDidResolveAddress:");
    });
}

void didUpdateTXTRecord(objc::Id, objc::Sel, objc::Id service, objc::Id data) noexcept {
    ServiceDiscovery::Relayed("netService:didUpdateTXTRecordData:", [&] {
        if (KeptState::Integer(service, "monitoring", 0) != 2)
            ServiceDiscovery::Tell(service, "netService:didUpdateTXTRecordData:", data);
    });
}

// A resolve that runs out of time is reported by GNUstep as a stop alone.
void didStop(objc::Id, objc::Sel, objc::Id service) noexcept {
    ServiceDiscovery::Relayed("netServiceDidStop:", [&] {
        if (activityOf(service) == Resolving) {
            setActivity(service, Idle);
            ServiceDiscovery::Tell(service, "netService:didNotResolve:", ServiceDiscovery::Error(TimeoutError));
            return;
        }
        ServiceDiscovery::Tell(service, "netServiceDidStop:");
    });
}

// GNUstep reports a failed publication as a failed resolution, often followed by a second, vaguer failure
// to publish: the first code is the one told, once, as a failure to publish.
void didNotResolve(objc::Id, objc::Sel, objc::Id service, objc::Id error) noexcept {
    ServiceDiscovery::Relayed("netService:didNotResolve:", [&] {
        objc::Id fixed = ServiceDiscovery::WithDomain(error);
        if (activityOf(service) == Publishing) {
            setActivity(service, PublishFailureTold);
            ServiceDiscovery::Tell(service, "netService:didNotPublish:", fixed);
            return;
        }
        setActivity(service, Idle);
        ServiceDiscovery::Tell(service, "netService:didNotResolve:", fixed);
    });
}

void didNotPublish(objc::Id, objc::Sel, objc::Id service, objc::Id error) noexcept {
    ServiceDiscovery::Relayed("netService:didNotPublish:", [&] {
        bool told = activityOf(service) == PublishFailureTold;
        setActivity(service, Idle);
        if (!told) ServiceDiscovery::Tell(service, "netService:didNotPublish:", ServiceDiscovery::WithDomain(error));
    });
}

// ---- The service's own methods ----

// A service to resolve is found only under the forms the daemon reports: type without its final dot,
// domain with it.
objc::Id text(const char* utf8) {
    return objc::send<objc::Id>(objc::lookUpClass("NSString"), "stringWithUTF8String:", utf8);
}

objc::Id initForResolving(objc::Id self, objc::Sel selector, objc::Id domain, objc::Id type, objc::Id name) noexcept {
    return guarded<objc::Id>("initWithDomain:type:name:", nullptr, [&]() -> objc::Id {
        if (!domain || objc::send<objc::NSUInteger>(domain, "length") == 0 ||
            objc::send<objc::BOOL>(domain, "isEqualToString:", text("local")))
            domain = text("local.");
        if (type && objc::send<objc::BOOL>(type, "hasSuffix:", text(".")))
            type = objc::send<objc::Id>(type, "substringToIndex:", objc::send<objc::NSUInteger>(type, "length") - 1);
        return originalInitForResolving.call<objc::Id>(self, selector, domain, type, name);
    });
}

void publish(objc::Id self, objc::Sel selector, objc::NSUInteger options) noexcept {
    ServiceDiscovery::Relayed("publishWithOptions:", [&] {
        setActivity(self, Publishing);
        originalPublish.call<void>(self, selector, options);
    });
}

// With no daemon GNUstep's resolver asserts: the failure is told instead.
void resolve(objc::Id self, objc::Sel selector, double timeout) noexcept {
    ServiceDiscovery::Relayed("resolveWithTimeout:", [&] {
        if (!ServiceDiscovery::DaemonAnswers()) {
            ServiceDiscovery::Tell(self, "netService:didNotResolve:", ServiceDiscovery::Error(ServiceDiscovery::UnknownError));
            return;
        }
        setActivity(self, Resolving);
        KeptState::SetReal(self, "resolveDeadline", now() + timeout);
        originalResolve.call<void>(self, selector, timeout);
    });
}

// GNUstep ends a resolve that runs out of time by stopping the service itself: a stop at the deadline is
// that, and leaves the resolve to be reported as timed out.
void stop(objc::Id self, objc::Sel selector) noexcept {
    ServiceDiscovery::Relayed("stop", [&] {
        constexpr double margin = 0.05;
        bool timedOut = activityOf(self) == Resolving && now() >= KeptState::Real(self, "resolveDeadline", 0) - margin;
        if (!timedOut) setActivity(self, Idle);
        KeptState::SetInteger(self, "monitoring", 0);
        originalStop.call<void>(self, selector);
    });
}

// GNUstep's -stopMonitoring frees the record browser but keeps its pointer, which the next -stop (and so
// -dealloc) frees again: the browser is left to -stop, and only the updates are no longer told.
void startMonitoring(objc::Id self, objc::Sel selector) noexcept {
    ServiceDiscovery::Relayed("startMonitoring", [&] {
        objc::NSInteger state = KeptState::Integer(self, "monitoring", 0);
        KeptState::SetInteger(self, "monitoring", 1);
        if (state == 0) originalStartMonitoring.call<void>(self, selector);
    });
}

void stopMonitoring(objc::Id self, objc::Sel) noexcept {
    ServiceDiscovery::Relayed("stopMonitoring", [&] {
        if (KeptState::Integer(self, "monitoring", 0) == 1) KeptState::SetInteger(self, "monitoring", 2);
    });
}

// GNUstep's Avahi client asserts on data that is no TXT record, and on no data at all.
bool isTXTRecord(objc::Id data) {
    AvahiStringList* parsed = nullptr;
    auto* bytes = objc::send<const void*>(data, "bytes");
    auto length = objc::send<objc::NSUInteger>(data, "length");
    if (!bytes || length == 0 || avahi_string_list_parse(bytes, length, &parsed) < 0) return false;
    avahi_string_list_free(parsed);
    return true;
}

objc::Id dictionaryFromTXTRecordData(objc::Id self, objc::Sel selector, objc::Id data) noexcept {
    return guarded<objc::Id>("dictionaryFromTXTRecordData:", nullptr, [&]() -> objc::Id {
        return data && isTXTRecord(data) ? originalDictionary.call<objc::Id>(self, selector, data) : nullptr;
    });
}

// No data clears the record: it becomes the one empty string that an empty TXT record holds. Data that
// is no TXT record is refused.
objc::BOOL setTXTRecordData(objc::Id self, objc::Sel selector, objc::Id data) noexcept {
    return guarded<objc::BOOL>("setTXTRecordData:", 0, [&]() -> objc::BOOL {
        if (!data || objc::send<objc::NSUInteger>(data, "length") == 0)
            data = objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", "", objc::NSUInteger{1});
        else if (!isTXTRecord(data))
            return 0;
        return originalSetTXTRecordData.call<objc::BOOL>(self, selector, data);
    });
}

}  // namespace

void AddNetServiceMethods() {
    objc::ClassRef cls = objc::lookUpClass("GSAvahiNetService");
    if (!cls) return;
    // The class takes its client methods in +initialize: ours must go in after them.
    objc::send<objc::ClassRef>(cls, "class");
    KeptState::RegisterClass(cls);
    auto relayed = [](const char* selector, auto implementation, const char* types) {
        return ServiceDiscovery::RelayMethod{selector, objc::function_cast<objc::Imp>(implementation), types};
    };
    ServiceDiscovery::InsertRelay(cls, "CorvaneNetServiceRelay",
                                  {relayed("netServiceWillPublish:", &willPublish, "v24@0:8@16"),
                                   relayed("netServiceDidPublish:", &didPublish, "v24@0:8@16"),
                                   relayed("netServiceWillResolve:", &willResolve, "v24@0:8@16"),
                                   relayed("netServiceDidResolveAddress:", &didResolve, "v24@0:8@16"),
                                   relayed("netServiceDidStop:", &didStop, "v24@0:8@16"),
                                   relayed("netService:didUpdateTXTRecordData:", &didUpdateTXTRecord, "v32@0:8@16@24"),
                                   relayed("netService:didNotResolve:", &didNotResolve, "v32@0:8@16@24"),
                                   relayed("netService:didNotPublish:", &didNotPublish, "v32@0:8@16@24")});
    originalInitForResolving = replace(cls, "initWithDomain:type:name:", objc::function_cast<objc::Imp>(&initForResolving));
    originalPublish = replace(cls, "publishWithOptions:", objc::function_cast<objc::Imp>(&publish));
    originalResolve = replace(cls, "resolveWithTimeout:", objc::function_cast<objc::Imp>(&resolve));
    originalStop = replace(cls, "stop", objc::function_cast<objc::Imp>(&stop));
    originalStartMonitoring = replace(cls, "startMonitoring", objc::function_cast<objc::Imp>(&startMonitoring));
    replace(cls, "stopMonitoring", objc::function_cast<objc::Imp>(&stopMonitoring));
    originalSetTXTRecordData = replace(cls, "setTXTRecordData:", objc::function_cast<objc::Imp>(&setTXTRecordData));
    originalDictionary = replace(metaclassOf("GSAvahiNetService"), "dictionaryFromTXTRecordData:",
                                 objc::function_cast<objc::Imp>(&dictionaryFromTXTRecordData));
}

}  // namespace gnustep
