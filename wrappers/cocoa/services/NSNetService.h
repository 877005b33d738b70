#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/framework/Dictionary.h"
#include "platform/framework/MemoryBlock.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSData;
class NSDictionary;

// A service that the system's DNS service discovery publishes or resolves. A service made here for
// publishing or resolving gets a delegate object of the run-time class "orvalisNSNetServiceDelegate",
// which raises the events below and moves the state number; a service wrapped around an existing native
// one has state 0 and no delegate until SetDelegate.
class NSNetService : public NSObject {
public:
    // State numbers: what the service was made for and how far it has got.
    enum : int32_t {
        StateMadeForResolving = 0,
        StateResolving = 1,
        StateResolved = 2,
        StateMadeForPublishing = 100,
        StatePublishing = 101,
        StatePublished = 102,
        StateStoppingPublication = 103,
    };

    using NSObject::NSObject;
    ~NSNetService() override;

    // nil when the platform makes no such service. The name comes first here but is sent third.
    static framework::Ref<NSNetService> InitForPublishing(const framework::String& name, const framework::String& domain,
                                                          const framework::String& type, int32_t port);
    static framework::Ref<NSNetService> InitForResolving(const framework::String& name, const framework::String& domain,
                                                         const framework::String& type);
    // nil for a nil argument, or where the platform answers nil.
    static framework::Ref<NSData> DataFromTXTRecordDictionary(const framework::Ref<NSDictionary>& dictionary);
    static framework::Ref<NSDictionary> DictionaryFromTXTRecordData(const framework::Ref<NSData>& data);

    // A socket address as text: "a.b.c.d:port", "[g:g:…:g]:port" with zero groups as "0"; "" for any
    // other family or a block too short for its family.
    static framework::String sockaddrToString(const framework::MemoryBlock& address);

    // A native error dictionary in its framework form (empty for nil), and the code and domain it holds
    // (0 where a key is missing).
    static framework::Ref<framework::Dictionary> ErrorDictionary(objc::Id error);
    static std::pair<int32_t, int32_t> ErrorNumbers(const framework::Ref<framework::Dictionary>& error);

    virtual std::vector<framework::String> Addresses();
    virtual framework::String Domain();
    virtual objc::Id GetDelegate();  // the native delegate, not a wrapper
    virtual framework::String HostName();
    virtual framework::String Name();
    virtual int32_t Port();
    virtual void Publish(bool allowRenaming);
    virtual void RemoveFromRunLoop();
    virtual void Resolve(double timeout);
    virtual void ScheduleInRunLoop();
    virtual void SetDelegate();
    virtual void StartMonitoring();  // only once resolved
    virtual void Stop();
    virtual void StopMonitoring();   // only once resolved
    virtual framework::String Type();

    int32_t State() const { return mState; }
    // Data the platform refused to take reads back as written, and is offered again as the service publishes.
    framework::Ref<NSData> TXTData();
    void TXTData(const framework::Ref<NSData>& data);
    // Empty for a service without TXT data.
    framework::Ref<framework::Dictionary> ServiceTXTDictionary();
    void ServiceTXTDictionary(const framework::Ref<framework::Dictionary>& dictionary);

    std::function<void(NSNetService& sender, int32_t code, int32_t domain)> DidNotPublish;
    std::function<void(NSNetService& sender, int32_t code, int32_t domain)> DidNotResolve;
    std::function<void(NSNetService& sender)> DidPublish;
    std::function<void(NSNetService& sender)> DidResolve;
    std::function<void(NSNetService& sender)> DidStopPublishing;
    std::function<void(NSNetService& sender)> DidStopResolving;
    std::function<void(NSNetService& sender)> DidUpdateTXTRecord;
    std::function<void(NSNetService& sender)> WillPublish;
    std::function<void(NSNetService& sender)> WillResolve;

    framework::String ClassName() const override { return "Cocoa.NSNetService"; }

private:
    static framework::Ref<NSNetService> made(objc::Id service, int32_t state);
    static objc::ClassRef DelegateClassID();
    static objc::ClassRef MakeDelegateClass(const framework::String& className, const framework::String& superclassName);
    static framework::Ref<NSNetService> target(objc::Id delegate, bool raises);
    void offerUpdatedData();

    static void delegate_DidNotPublish(objc::Id self, objc::Sel, objc::Id service, objc::Id error) noexcept;
    static void delegate_DidNotResolve(objc::Id self, objc::Sel, objc::Id service, objc::Id error) noexcept;
    static void delegate_DidUpdateTXTRecord(objc::Id self, objc::Sel, objc::Id service, objc::Id data) noexcept;
    static void delegate_DidPublish(objc::Id self, objc::Sel, objc::Id service) noexcept;
    static void delegate_DidResolve(objc::Id self, objc::Sel, objc::Id service) noexcept;
    static void delegate_DidStop(objc::Id self, objc::Sel, objc::Id service) noexcept;
    static void delegate_WillPublish(objc::Id self, objc::Sel, objc::Id service) noexcept;
    static void delegate_WillResolve(objc::Id self, objc::Sel, objc::Id service) noexcept;

    void HandleDidNotPublish(const framework::Ref<framework::Dictionary>& error);
    void HandleDidNotResolve(const framework::Ref<framework::Dictionary>& error);
    void HandleDidUpdateTXTRecord(objc::Id data);
    void HandleDidPublish();
    void HandleDidResolve();
    void HandleDidStop();
    void HandleWillPublish();
    void HandleWillResolve();

    int32_t mState = StateMadeForResolving;
    framework::Ref<NSData> updatedData;
    objc::Id mDelegate = nullptr;  // the last delegate object installed; the delegate map keeps it
};

}  // namespace Cocoa
