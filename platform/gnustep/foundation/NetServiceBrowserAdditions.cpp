/*
 * Puts a relay class and two method replacements into GNUstep's Avahi service browser. The relay
 * functions pass each client message on through ServiceDiscovery::Tell, and the two search
 * functions ask for the daemon before they run the kept originals. Nothing is in effect until
 * AddNetServiceBrowserMethods has run, and it does nothing where the browser class is absent. Each
 * function does its work inside ServiceDiscovery::Relayed, under the name of its selector.
 */
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/ServiceDiscovery.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

// Filled by the replace calls at the end of AddNetServiceBrowserMethods. Without the browser class
// they stay empty, but then the two functions that call them are not installed either.
Original originalSearchForServices, originalSearchForDomains;

// ---- The relay: every message goes on unchanged but the failure, whose domain is made the platform's ----

void willSearch(objc::Id, objc::Sel, objc::Id browser) noexcept {
    ServiceDiscovery::Relayed("netServiceBrowserWillSearch:", [&] { ServiceDiscovery::Tell(browser, "netServiceBrowserWillSearch:"); });
}

void didStopSearch(objc::Id, objc::Sel, objc::Id browser) noexcept {
    ServiceDiscovery::Relayed("netServiceBrowserDidStopSearch:", [&] { ServiceDiscovery::Tell(browser, "netServiceBrowserDidStopSearch:"); });
}

// The four found and removed messages differ only in their selector, so each gets its own
// instantiation with the selector built in.
template <const char* Selector>
void found(objc::Id, objc::Sel, objc::Id browser, objc::Id item, objc::BOOL moreComing) noexcept {
    ServiceDiscovery::Relayed(Selector, [&] { ServiceDiscovery::Tell(browser, Selector, item, moreComing); });
}

// These are named arrays because a string literal cannot be a template argument.
constexpr char didFindDomain[] = "netServiceBrowser:didFindDomain:moreComing:";
constexpr char didRemoveDomain[] = "netServiceBrowser:didRemoveDomain:moreComing:";
constexpr char didFindService[] = "netServiceBrowser:didFindService:moreComing:";
constexpr char didRemoveService[] = "netServiceBrowser:didRemoveService:moreComing:";

void didNotSearch(objc::Id, objc::Sel, objc::Id browser, objc::Id error) noexcept {
    ServiceDiscovery::Relayed("netServiceBrowser:didNotSearch:", [&] {
        ServiceDiscovery::Tell(browser, "netServiceBrowser:didNotSearch:", ServiceDiscovery::WithDomain(error));
    });
}

// ---- The browser's own methods ----

// With no daemon GNUstep's browser asserts: the failure is told instead.
bool refusedForWantOfDaemon(objc::Id browser) {
    // True means the client has already been told of the failure, so a caller must not go on to
    // the original search.
    if (ServiceDiscovery::DaemonAnswers()) return false;
    ServiceDiscovery::Tell(browser, "netServiceBrowser:didNotSearch:", ServiceDiscovery::Error(ServiceDiscovery::UnknownError));
    return true;
}

void searchForServices(objc::Id self, objc::Sel selector, objc::Id type, objc::Id domain) noexcept {
    ServiceDiscovery::Relayed("searchForServicesOfType:inDomain:", [&] {
        if (!refusedForWantOfDaemon(self)) originalSearchForServices.call<void>(self, selector, type, domain);
    });
}

// GNUstep's domain search finds nothing, even where the daemon browses the local domain.
void searchForDomains(objc::Id self, objc::Sel selector) noexcept {
    ServiceDiscovery::Relayed("searchForBrowsableDomains", [&] {
        if (refusedForWantOfDaemon(self)) return;
        // The original runs first, so whatever it tells the client comes before the local domain.
        originalSearchForDomains.call<void>(self, selector);
        objc::Id local = objc::send<objc::Id>(objc::lookUpClass("NSString"), "stringWithUTF8String:", "local.");
        // The zero for moreComing tells the client that no further domain follows at once, so it
        // need not hold back its update.
        ServiceDiscovery::Tell(self, didFindDomain, local, objc::BOOL{0});
    });
}

}  // namespace

void AddNetServiceBrowserMethods() {
    objc::ClassRef cls = objc::lookUpClass("GSAvahiNetServiceBrowser");
    if (!cls) return;
    // The class takes its client methods in +initialize: ours must go in after them.
    objc::send<objc::ClassRef>(cls, "class");
    KeptState::RegisterClass(cls);
    // The implementations have different signatures, so each is cast to the common pointer type.
    // The encoding beside it is what still describes the real arguments and must be changed
    // together with the function.
    auto relayed = [](const char* selector, auto implementation, const char* types) {
        return ServiceDiscovery::RelayMethod{selector, objc::function_cast<objc::Imp>(implementation), types};
    };
    // In v36@0:8@16@24C32 the receiver is at 0, the selector at 8, the browser at 16, the item at
    // 24 and the flag at 32; the flag counts as four bytes, which makes 36.
    ServiceDiscovery::InsertRelay(cls, "CorvaneNetServiceBrowserRelay",
                                  {relayed("netServiceBrowserWillSearch:", &willSearch, "v24@0:8@16"),
                                   relayed("netServiceBrowserDidStopSearch:", &didStopSearch, "v24@0:8@16"),
                                   relayed(didFindDomain, &found<didFindDomain>, "v36@0:8@16@24C32"),
                                   relayed(didRemoveDomain, &found<didRemoveDomain>, "v36@0:8@16@24C32"),
                                   relayed(didFindService, &found<didFindService>, "v36@0:8@16@24C32"),
                                   relayed(didRemoveService, &found<didRemoveService>, "v36@0:8@16@24C32"),
                                   relayed("netServiceBrowser:didNotSearch:", &didNotSearch, "v32@0:8@16@24")});
    // No encoding is given because replace takes over the one the class's method already has.
    originalSearchForServices =
        replace(cls, "searchForServicesOfType:inDomain:", objc::function_cast<objc::Imp>(&searchForServices));
    originalSearchForDomains = replace(cls, "searchForBrowsableDomains", objc::function_cast<objc::Imp>(&searchForDomains));
}

}  // namespace gnustep
