#include <time.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/ServiceDiscovery.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// What a service is doing, as far as its delegate messages must be told apart.
enum Activity : objc::NSInteger { Idle = 0, Resolving = 1, Publishing = 2, PublishFailureTold = 3 };

constexpr objc::NSInteger TimeoutError = -72007;

Activity activityOf(objc::Id service) { return static_cast<Activity>(KeptState::Integer(service, "serviceActivity", Idle)); }
void setActivity(objc::Id service, Activity activity) { KeptState::SetInteger(service, "serviceActivity", activity); }

Original originalInitForResolving, originalPublish, originalResolve, originalStop, originalStartMonitoring,
    originalSetTXTRecordData;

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

// The strings of a TXT record, each a length byte and that many bytes; empty ones are skipped, as the
// daemon's own reader skips them. Nothing for no bytes at all, or when a length runs past the end.
std::optional<std::vector<std::string_view>> txtStrings(objc::Id data) {
    auto* bytes = static_cast<const unsigned char*>(objc::send<const void*>(data, "bytes"));
    auto length = objc::send<objc::NSUInteger>(data, "length");
    if (!bytes || length == 0) return std::nullopt;
    std::vector<std::string_view> strings;
    for (objc::NSUInteger at = 0; at < length;) {
        objc::NSUInteger size = bytes[at++];
        if (size > length - at) return std::nullopt;
        if (size > 0) strings.emplace_back(reinterpret_cast<const char*>(bytes + at), size);
        at += size;
    }
    return strings;
}

// GNUstep's Avahi client asserts on data that is no TXT record, and on no data at all.
bool isTXTRecord(objc::Id data) { return txtStrings(data).has_value(); }

// Read here rather than by GNUstep, which leaks the daemon's parsed list, with GNUstep's answers: each
// string is a key, up to its first "=" (or a NUL), with the bytes after that "=" as its data (empty data
// for a key alone); the first of equal keys counts. A key that is no UTF-8 fails the whole record, and a
// record of empty strings has no dictionary.
objc::Id dictionaryFromTXTRecordData(objc::Id, objc::Sel, objc::Id data) noexcept {
    return guarded<objc::Id>("dictionaryFromTXTRecordData:", nullptr, [&]() -> objc::Id {
        std::optional<std::vector<std::string_view>> strings = txtStrings(data);
        if (!strings || strings->empty()) return nullptr;
        objc::Id dictionary = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
        for (std::string_view entry : *strings) {
            std::size_t equals = entry.find('=');
            objc::Id key = text(std::string(entry.substr(0, equals)).c_str());
            if (!key) return nullptr;
            if (objc::send<objc::Id>(dictionary, "objectForKey:", key)) continue;
            std::string_view value = equals == std::string_view::npos ? std::string_view() : entry.substr(equals + 1);
            objc::send(dictionary, "setObject:forKey:",
                       objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", value.data(),
                                            static_cast<objc::NSUInteger>(value.size())),
                       key);
        }
        return dictionary;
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
    replace(metaclassOf("GSAvahiNetService"), "dictionaryFromTXTRecordData:",
            objc::function_cast<objc::Imp>(&dictionaryFromTXTRecordData));
}

}  // namespace gnustep
