#pragma once
#include <cstdint>
#include <functional>

#include "platform/framework/Dictionary.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSNetService;

// A search of the network through DNS service discovery. A browser made with Constructor raises its
// events through a delegate object of the run-time class "orvalisNSNetServiceBrowserDelegate"; one the
// class factory wraps has none and raises nothing.
class NSNetServiceBrowser : public NSObject {
public:
    using NSObject::NSObject;
    ~NSNetServiceBrowser() override;

    // Makes the native browser and installs its delegate.
    virtual void Constructor();
    using NSObject::Constructor;
    // Searches the domain for every service type announced in it.
    virtual void SearchForAllServiceTypes(const framework::String& domain);
    virtual void SearchForBrowsableDomains();
    virtual void SearchForServicesOfType(const framework::String& type, const framework::String& domain);
    virtual void StopSearch();

    std::function<void(NSNetServiceBrowser& sender, const framework::String& domain, bool moreComing)> DomainAdded;
    std::function<void(NSNetServiceBrowser& sender, const framework::String& domain, bool moreComing)> DomainRemoved;
    std::function<void(NSNetServiceBrowser& sender, int32_t code, int32_t domain)> SearchError;
    std::function<void(NSNetServiceBrowser& sender)> SearchStopped;
    std::function<void(NSNetServiceBrowser& sender, const framework::String& description,
                       const framework::Ref<framework::Dictionary>& txtRecord, bool moreComing,
                       const framework::Ref<NSNetService>& service)>
        ServiceAdded;
    std::function<void(NSNetServiceBrowser& sender, const framework::String& name, bool moreComing,
                       const framework::Ref<NSNetService>& service)>
        ServiceRemoved;

    framework::String ClassName() const override { return "Cocoa.NSNetServiceBrowser"; }

protected:
    virtual void RemoveFromRunLoop();
    virtual void ScheduleInRunLoop();

private:
    void SetDelegate();
    objc::Id GetDelegate();
    static objc::ClassRef DelegateClassID();
    static objc::ClassRef MakeDelegateClass(const framework::String& className, const framework::String& superclassName);
    static framework::Ref<NSNetServiceBrowser> target(objc::Id delegate);

    static void delegate_DidFindDomain(objc::Id self, objc::Sel, objc::Id browser, objc::Id domain, objc::BOOL more) noexcept;
    static void delegate_DidRemoveDomain(objc::Id self, objc::Sel, objc::Id browser, objc::Id domain, objc::BOOL more) noexcept;
    static void delegate_DidFindService(objc::Id self, objc::Sel, objc::Id browser, objc::Id service, objc::BOOL more) noexcept;
    static void delegate_DidRemoveService(objc::Id self, objc::Sel, objc::Id browser, objc::Id service, objc::BOOL more) noexcept;
    static void delegate_DidNotSearch(objc::Id self, objc::Sel, objc::Id browser, objc::Id error) noexcept;
    static void delegate_DidStopSearch(objc::Id self, objc::Sel, objc::Id browser) noexcept;

    void HandleDidFindDomain(const framework::String& domain, bool moreComing);
    void HandleDidRemoveDomain(const framework::String& domain, bool moreComing);
    void HandleDidFindService(const framework::Ref<NSNetService>& service, bool moreComing);
    void HandleDidRemoveService(const framework::Ref<NSNetService>& service, bool moreComing);
    void HandleDidNotSearch(const framework::Ref<framework::Dictionary>& error);
    void HandleDidStop();

    objc::Id mDelegate = nullptr;  // the delegate object installed; the delegate map keeps it
    bool mSearching = false;
};

}  // namespace Cocoa
