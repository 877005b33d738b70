/*
 * Runs a DNS service discovery search through a native browser and turns its Objective-C callbacks
 * into C++ events. Constructor makes the native object and then installs a delegate of a class
 * built at run time; the search methods forward to the native object. A callback arrives in a
 * static delegate_ function, which finds the wrapper by its delegate object, wraps the arguments
 * and passes them to a Handle method that raises the event. mSearching is set by a search and
 * cleared by a stop or a failure, and the destructor reads it to decide whether to stop the native
 * search.
 */
#include "wrappers/cocoa/services/NSNetServiceBrowser.h"

#include <unordered_map>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "wrappers/cocoa/services/NSNetService.h"
#include "wrappers/cocoa/services/NSRunLoop.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/CreateObjCClass.h"
#include "wrappers/core/DelegateMap.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {

const bool registered = RegisterWrapper<NSNetServiceBrowser>("NSNetServiceBrowser");

// Delegate object -> the browser it serves; entries stay for the run, as the delegate objects do.
std::unordered_map<objc::Id, std::weak_ptr<NSNetServiceBrowser>>& CocoaDelegateMap() {
    // Allocated once and not deleted, so a callback that comes during static destruction at exit
    // still finds a live map.
    static auto* map = new std::unordered_map<objc::Id, std::weak_ptr<NSNetServiceBrowser>>();
    return *map;
}

framework::Ref<Tuple> method(const char* selector, auto implementation, const char* types) {
    void* code = reinterpret_cast<void*>(objc::function_cast<void (*)()>(implementation));
    return framework::New<Tuple>(
        framework::MakePair(selector, framework::MakePair(framework::Variant::FromPtr(code), types)));
}

// The delegate methods return nothing, so the 0 only gives guarded a result to match its fallback.
// An exception that got past guarded would end the process, as this function and its callers are
// noexcept.
template <typename Body>
void dispatched(const char* selector, Body body) noexcept {
    gnustep::guarded(selector, 0, [&] {
        body();
        return 0;
    });
}

framework::String domainText(objc::Id domain) { return framework::New<NSString>(domain, false)->StringValue(); }

}  // namespace

NSNetServiceBrowser::~NSNetServiceBrowser() {
    // A browser that outlives its wrapper must neither go on searching for it nor call into its delegate.
    if (!mDelegate || !id()) return;
    gnustep::guarded<bool>("NSNetServiceBrowser", false, [&] {
        // If another delegate has been installed since, the native browser now serves someone else
        // and is left running untouched.
        if (objc::send<objc::Id>(id(), "delegate") != mDelegate) return false;
        // The delegate is detached before the stop, so the stop notification is not sent to it.
        objc::send(id(), "setDelegate:", objc::Id{});
        if (mSearching) objc::send(id(), "stop");
        return true;
    });
}

// The object must already be held by a shared pointer, because SetDelegate calls shared_from_this.
// The native browser has to exist before SetDelegate sends to it.
void NSNetServiceBrowser::Constructor() {
    NSObject::Constructor(Initialize(Allocate("NSNetServiceBrowser")), true);
    SetDelegate();
}

void NSNetServiceBrowser::SearchForBrowsableDomains() {
    // Set before the send: if the platform reported a failure during the call, HandleDidNotSearch
    // would clear the flag, and setting it afterwards would wrongly turn it back on.
    mSearching = true;
    objc::send(id(), "searchForBrowsableDomains");
}

void NSNetServiceBrowser::SearchForServicesOfType(const framework::String& type, const framework::String& domain) {
    objc::Owned nativeType = objc::toNSString(type), nativeDomain = objc::toNSString(domain);
    mSearching = true;
    objc::send(id(), "searchForServicesOfType:inDomain:", nativeType.get(), nativeDomain.get());
}

// Every type announced in a domain is itself listed, as a service of this meta-type.
void NSNetServiceBrowser::SearchForAllServiceTypes(const framework::String& domain) {
    SearchForServicesOfType("_services._dns-sd._udp.", domain);
}

void NSNetServiceBrowser::StopSearch() {
    mSearching = false;
    objc::send(id(), "stop");
}

// Taken off the very loop and mode it was put on.
void NSNetServiceBrowser::ScheduleInRunLoop() {
    objc::Owned mode = objc::toNSString(StringConstant("NSDefaultRunLoopMode"));
    objc::send(id(), "scheduleInRunLoop:forMode:", NSRunLoop::Main()->id(), mode.get());
}

void NSNetServiceBrowser::RemoveFromRunLoop() {
    objc::Owned mode = objc::toNSString(StringConstant("NSDefaultRunLoopMode"));
    objc::send(id(), "removeFromRunLoop:forMode:", NSRunLoop::Main()->id(), mode.get());
}

objc::Id NSNetServiceBrowser::GetDelegate() { return objc::send<objc::Id>(id(), "delegate"); }

// ---- The delegate ----

objc::ClassRef NSNetServiceBrowser::MakeDelegateClass(const framework::String& className,
                                                      const framework::String& superclassName) {
    // The type strings must match the C signatures. In "v@:@@C", v is the void result, @ and : are
    // self and the selector, the next two @ are the browser and the domain or service, and C is
    // the BOOL as an unsigned char.
    return CreateObjCClass(
        className, superclassName,
        {method("netServiceBrowser:didFindDomain:moreComing:", &delegate_DidFindDomain, "v@:@@C"),
         method("netServiceBrowser:didRemoveDomain:moreComing:", &delegate_DidRemoveDomain, "v@:@@C"),
         method("netServiceBrowser:didFindService:moreComing:", &delegate_DidFindService, "v@:@@C"),
         method("netServiceBrowser:didRemoveService:moreComing:", &delegate_DidRemoveService, "v@:@@C"),
         method("netServiceBrowser:didNotSearch:", &delegate_DidNotSearch, "v@:@@"),
         method("netServiceBrowserDidStopSearch:", &delegate_DidStopSearch, "v@:@")},
        {});
}

objc::ClassRef NSNetServiceBrowser::DelegateClassID() {
    return BuildOnce([] { return MakeDelegateClass("orvalisNSNetServiceBrowserDelegate", "NSObject"); });
}

// Without a class or an instance the browser is left with no delegate: it can still search but
// raises no events, and the destructor leaves it alone. The map holds a weak pointer, so an entry
// does not keep its wrapper alive.
void NSNetServiceBrowser::SetDelegate() {
    objc::ClassRef cls = DelegateClassID();
    objc::Id delegate = cls ? Initialize(Allocate(cls)) : nullptr;
    if (!delegate) return;
    objc::send(id(), "setDelegate:", delegate);
    mDelegate = delegate;
    CocoaDelegateMap()[delegate] = std::static_pointer_cast<NSNetServiceBrowser>(shared_from_this());
}

// Gives null for an unknown delegate, a destroyed wrapper or one without a native object, and the
// callback is then dropped. The strong reference returned keeps the wrapper alive until its
// handler has finished, even if the event releases the last other one.
framework::Ref<NSNetServiceBrowser> NSNetServiceBrowser::target(objc::Id delegate) {
    auto entry = CocoaDelegateMap().find(delegate);
    if (entry == CocoaDelegateMap().end()) return nullptr;
    auto wrapper = entry->second.lock();
    return wrapper && wrapper->id() ? wrapper : nullptr;
}

void NSNetServiceBrowser::delegate_DidFindDomain(objc::Id self, objc::Sel, objc::Id, objc::Id domain,
                                                 objc::BOOL more) noexcept {
    dispatched("netServiceBrowser:didFindDomain:moreComing:", [&] {
        if (auto wrapper = target(self)) wrapper->HandleDidFindDomain(domainText(domain), FromBOOL(more));
    });
}
void NSNetServiceBrowser::delegate_DidRemoveDomain(objc::Id self, objc::Sel, objc::Id, objc::Id domain,
                                                   objc::BOOL more) noexcept {
    dispatched("netServiceBrowser:didRemoveDomain:moreComing:", [&] {
        if (auto wrapper = target(self)) wrapper->HandleDidRemoveDomain(domainText(domain), FromBOOL(more));
    });
}
// The service is wrapped without a delegate, so a listener that wants its events must call
// SetDelegate on it first.
void NSNetServiceBrowser::delegate_DidFindService(objc::Id self, objc::Sel, objc::Id, objc::Id service,
                                                  objc::BOOL more) noexcept {
    dispatched("netServiceBrowser:didFindService:moreComing:", [&] {
        if (auto wrapper = target(self))
            wrapper->HandleDidFindService(framework::New<NSNetService>(service, false), FromBOOL(more));
    });
}
void NSNetServiceBrowser::delegate_DidRemoveService(objc::Id self, objc::Sel, objc::Id, objc::Id service,
                                                    objc::BOOL more) noexcept {
    dispatched("netServiceBrowser:didRemoveService:moreComing:", [&] {
        if (auto wrapper = target(self))
            wrapper->HandleDidRemoveService(framework::New<NSNetService>(service, false), FromBOOL(more));
    });
}
void NSNetServiceBrowser::delegate_DidNotSearch(objc::Id self, objc::Sel, objc::Id, objc::Id error) noexcept {
    dispatched("netServiceBrowser:didNotSearch:", [&] {
        if (auto wrapper = target(self)) wrapper->HandleDidNotSearch(NSNetService::ErrorDictionary(error));
    });
}
void NSNetServiceBrowser::delegate_DidStopSearch(objc::Id self, objc::Sel, objc::Id) noexcept {
    dispatched("netServiceBrowserDidStopSearch:", [&] {
        if (auto wrapper = target(self)) wrapper->HandleDidStop();
    });
}

void NSNetServiceBrowser::HandleDidFindDomain(const framework::String& domain, bool moreComing) {
    if (DomainAdded) DomainAdded(*this, domain, moreComing);
}

void NSNetServiceBrowser::HandleDidRemoveDomain(const framework::String& domain, bool moreComing) {
    if (DomainRemoved) DomainRemoved(*this, domain, moreComing);
}

void NSNetServiceBrowser::HandleDidFindService(const framework::Ref<NSNetService>& service, bool moreComing) {
    if (!ServiceAdded) return;
    // A service named "Printer" on host "p.local." reads "Printer @ p.local.". The platform knows
    // the host name only once a service is resolved, which one just found may not be.
    framework::String description = service->Name() + " @ " + service->HostName();
    ServiceAdded(*this, description, service->ServiceTXTDictionary(), moreComing, service);
}

void NSNetServiceBrowser::HandleDidRemoveService(const framework::Ref<NSNetService>& service, bool moreComing) {
    if (ServiceRemoved) ServiceRemoved(*this, service->Name(), moreComing, service);
}

void NSNetServiceBrowser::HandleDidNotSearch(const framework::Ref<framework::Dictionary>& error) {
    // Cleared even when nobody listens, and before the event is raised: a listener may start a new
    // search from it, and clearing afterwards would hide that search from the destructor.
    mSearching = false;
    if (!SearchError) return;
    // A nil native error becomes an empty dictionary, which is reported as code 0 and domain 0.
    auto [code, domain] = NSNetService::ErrorNumbers(error);
    SearchError(*this, code, domain);
}

void NSNetServiceBrowser::HandleDidStop() {
    mSearching = false;
    if (SearchStopped) SearchStopped(*this);
}

}  // namespace Cocoa
