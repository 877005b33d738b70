/*
 * Publishes and resolves network services through a native NSNetService and turns its delegate
 * callbacks into C++ events. A factory makes the native service, wraps it, records a starting
 * state and attaches a delegate object; requests then move the state and message the service.
 * Replies arrive on the delegate, which finds its wrapper through a map of weak references,
 * updates the state where needed and calls the event handler if one is set. The state decides
 * which stop event is raised and whether monitoring messages are sent. A TXT record the service
 * refuses is held and offered again around publishing.
 */
#include "wrappers/cocoa/services/NSNetService.h"

#include <cstring>
#include <unordered_map>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/services/NSRunLoop.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/CreateObjCClass.h"
#include "wrappers/core/DelegateMap.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/LibraryExceptions.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {

// The initialiser is there for its side effect: it registers the wrapper class under the native
// class name during static initialisation.
const bool registered = RegisterWrapper<NSNetService>("NSNetService");

// Delegate object -> the wrapper it serves; entries stay for the run, as the delegate objects do.
std::unordered_map<objc::Id, std::weak_ptr<NSNetService>>& CocoaDelegateMap() {
    // The weak references keep the map from prolonging a wrapper's life, so a lookup has to lock
    // the entry and allow for a wrapper that is gone.
    static auto* map = new std::unordered_map<objc::Id, std::weak_ptr<NSNetService>>();
    return *map;
}

framework::Ref<Tuple> method(const char* selector, auto implementation, const char* types) {
    void* code = reinterpret_cast<void*>(objc::function_cast<void (*)()>(implementation));
    return framework::New<Tuple>(
        framework::MakePair(selector, framework::MakePair(framework::Variant::FromPtr(code), types)));
}

framework::String stringOf(objc::Id service, const char* selector) {
    return objc::toString(objc::send<objc::Id>(service, selector));
}

// Writes the number in decimal, or in lower-case hexadecimal, and answers the end.
char* written(char* out, unsigned value, unsigned base) {
    // Room for eight digits, so a decimal value may not exceed 99999999. The callers pass bytes
    // and 16-bit numbers, at most five digits.
    char digits[8];
    int count = 0;
    // Digits come out lowest first and are then copied in reverse: 443 in base 10 yields 3, 4, 4
    // and is written as "443". Testing at the end of the loop makes zero come out as "0" instead
    // of nothing.
    do {
        digits[count++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value);
    while (count) *out++ = digits[--count];
    return out;
}

// The first byte is the high one whatever the host's order: bytes 0x01 and 0xBB give 1 * 256 + 187
// = 443.
unsigned bigEndian16(const uint8_t* bytes) { return (unsigned{bytes[0]} << 8) | bytes[1]; }

}  // namespace

NSNetService::~NSNetService() {
    // A service that outlives its wrapper must not call into the wrapper's delegate any more.
    if (!mDelegate || !id()) return;
    gnustep::guarded<bool>("NSNetService", false, [&] {
        // Clears the delegate just when it is still the one this wrapper installed; a delegate set
        // by someone else since then is left alone.
        if (objc::send<objc::Id>(id(), "delegate") == mDelegate) objc::send(id(), "setDelegate:", objc::Id{});
        return true;
    });
}

// ---- Making services ----

framework::Ref<NSNetService> NSNetService::made(objc::Id service, int32_t state) {
    // A service that could not be made gives a null wrapper, so callers of the two factories must
    // test the result.
    if (!service) return nullptr;
    auto wrapper = framework::New<NSNetService>(service, true);
    wrapper->mState = state;
    // Cannot move into the constructor: SetDelegate calls shared_from_this, which needs a wrapper
    // already held by a shared reference.
    wrapper->SetDelegate();
    return wrapper;
}

framework::Ref<NSNetService> NSNetService::InitForPublishing(const framework::String& name, const framework::String& domain,
                                                             const framework::String& type, int32_t port) {
    objc::Owned nativeName = objc::toNSString(name), nativeDomain = objc::toNSString(domain),
                nativeType = objc::toNSString(type);
    // The native initialiser takes domain, type, name, while the C++ parameters run name, domain,
    // type. All three are strings, so a swap would compile without complaint.
    return made(InitializeWith(Allocate("NSNetService"), "initWithDomain:type:name:port:", nativeDomain.get(),
                               nativeType.get(), nativeName.get(), objc::NSInteger{port}),
                StateMadeForPublishing);
}

framework::Ref<NSNetService> NSNetService::InitForResolving(const framework::String& name, const framework::String& domain,
                                                            const framework::String& type) {
    objc::Owned nativeName = objc::toNSString(name), nativeDomain = objc::toNSString(domain),
                nativeType = objc::toNSString(type);
    return made(InitializeWith(Allocate("NSNetService"), "initWithDomain:type:name:", nativeDomain.get(),
                               nativeType.get(), nativeName.get()),
                StateMadeForResolving);
}

framework::Ref<NSData> NSNetService::DataFromTXTRecordDictionary(const framework::Ref<NSDictionary>& dictionary) {
    // Without a native dictionary the answer is null and the class method is not called. The
    // reverse conversion below does the same for data.
    if (!NativeOf(dictionary.get())) return nullptr;
    return WrapUnowned<NSData>(
        objc::send<objc::Id>(NSClassFromString("NSNetService"), "dataFromTXTRecordDictionary:", dictionary->id()));
}

framework::Ref<NSDictionary> NSNetService::DictionaryFromTXTRecordData(const framework::Ref<NSData>& data) {
    if (!NativeOf(data.get())) return nullptr;
    return WrapUnowned<NSDictionary>(
        objc::send<objc::Id>(NSClassFromString("NSNetService"), "dictionaryFromTXTRecordData:", data->id()));
}

// ---- Publishing and resolving ----

// The state moves first: a failure the platform tells while the message runs must not be overwritten.
void NSNetService::Publish(bool allowRenaming) {
    // A record refused earlier gets another chance before publishing starts, so that the service
    // can go out with it.
    offerUpdatedData();
    mState = StatePublishing;
    // The option bit means "no automatic renaming", the reverse of the parameter: Publish(true)
    // sends 0 and Publish(false) sends 1.
    objc::send(id(), "publishWithOptions:", objc::NSUInteger{allowRenaming ? 0u : 1u});
}

void NSNetService::Resolve(double timeout) {
    mState = StateResolving;
    objc::send(id(), "resolveWithTimeout:", timeout);
}

void NSNetService::Stop() {
    // Records which activity is being stopped, because the native stop callback does not say;
    // HandleDidStop picks its event from this. The comparison relies on the numeric order of the
    // state constants, so they cannot be reordered freely.
    mState = mState >= StateMadeForPublishing ? StateStoppingPublication : StateResolving;
    objc::send(id(), "stop");
}

void NSNetService::StartMonitoring() {
    // Outside the resolved state the call does nothing and reports nothing. HandleDidResolve is
    // what sets that state, so monitoring is best started from the DidResolve event or later.
    if (mState == StateResolved) objc::send(id(), "startMonitoring");
}

void NSNetService::StopMonitoring() {
    if (mState == StateResolved) objc::send(id(), "stopMonitoring");
}

// Taken off the very loop and mode it was put on.
void NSNetService::ScheduleInRunLoop() {
    objc::Owned mode = objc::toNSString(StringConstant("NSDefaultRunLoopMode"));
    objc::send(id(), "scheduleInRunLoop:forMode:", NSRunLoop::Main()->id(), mode.get());
}

void NSNetService::RemoveFromRunLoop() {
    objc::Owned mode = objc::toNSString(StringConstant("NSDefaultRunLoopMode"));
    objc::send(id(), "removeFromRunLoop:forMode:", NSRunLoop::Main()->id(), mode.get());
}

// ---- What the service reports ----

framework::String NSNetService::Name() { return stringOf(id(), "name"); }
framework::String NSNetService::Type() { return stringOf(id(), "type"); }
framework::String NSNetService::Domain() { return stringOf(id(), "domain"); }
framework::String NSNetService::HostName() { return stringOf(id(), "hostName"); }
int32_t NSNetService::Port() { return static_cast<int32_t>(objc::send<objc::NSInteger>(id(), "port")); }
objc::Id NSNetService::GetDelegate() { return objc::send<objc::Id>(id(), "delegate"); }

std::vector<framework::String> NSNetService::Addresses() {
    std::vector<framework::String> texts;
    auto addresses = framework::New<NSArray>(objc::send<objc::Id>(id(), "addresses"), false);
    for (int32_t index = 0; index < addresses->Count(); ++index) {
        auto block = framework::New<NSData>(addresses->Value(index), false)->Data();
        // A missing or unreadable address still adds an empty string, so positions in the result
        // match those in the native array.
        texts.push_back(block ? sockaddrToString(*block) : framework::String());
    }
    return texts;
}

// Linux's layout: the family in the host's order at bytes 0-1, the port in the network's at 2-3.
framework::String NSNetService::sockaddrToString(const framework::MemoryBlock& address) {
    // The sizes cover the bytes read below and not the full structures: an IPv4 address ends at
    // byte 4 + 4 = 8, an IPv6 one at 8 + 16 = 24. A shorter block falls through to the empty
    // string.
    constexpr std::size_t ipv4Size = 8, ipv6Size = 24;
    if (address.Size() < 4) return {};
    const uint8_t* bytes = address.Data();
    uint16_t family = 0;
    // Copied rather than read through a cast pointer, as the block need not be aligned for a
    // 16-bit load.
    std::memcpy(&family, bytes, sizeof family);
    // The longest text is an IPv6 one: 2 brackets, 8 groups of 4 digits, 7 colons between them,
    // then a colon and 5 port digits, 47 characters in all. No terminator is written; the length
    // comes from the end pointer.
    char text[64];
    char* out = text;
    if (family == 2 && address.Size() >= ipv4Size) {
        for (int part = 0; part < 4; ++part) {
            if (part) *out++ = '.';
            out = written(out, bytes[4 + part], 10);
        }
    } else if (family == 10 && address.Size() >= ipv6Size) {
        *out++ = '[';
        // Writes the eight groups in full with leading zeros dropped, so a zero group is "0" and
        // runs of zeros are not shortened to "::". The brackets keep the port's colon apart from
        // those of the address.
        for (int group = 0; group < 8; ++group) {
            if (group) *out++ = ':';
            out = written(out, bigEndian16(bytes + 8 + 2 * group), 16);
        }
        *out++ = ']';
    } else {
        return {};
    }
    *out++ = ':';
    out = written(out, bigEndian16(bytes + 2), 10);
    return framework::String(std::string_view(text, static_cast<std::size_t>(out - text)));
}

// ---- The TXT record ----

framework::Ref<NSData> NSNetService::TXTData() {
    // Data still waiting to be taken comes before the service's own record, so a caller reads back
    // what was last set even when the service refused it.
    if (NativeOf(updatedData.get())) return updatedData;
    return WrapUnowned<NSData>(objc::send<objc::Id>(id(), "TXTRecordData"));
}

// Refused data is kept to read back and to offer again; data the service takes supersedes it.
void NSNetService::TXTData(const framework::Ref<NSData>& data) {
    // With no native data the service is sent nil, and nothing is kept for later whatever it
    // answers.
    objc::Id native = NativeOf(data.get());
    bool taken = FromBOOL(objc::send<objc::BOOL>(id(), "setTXTRecordData:", native));
    updatedData = native && !taken ? data : nullptr;
}

// Data the service refused is offered again; once taken it is the service's own.
void NSNetService::offerUpdatedData() {
    if (NativeOf(updatedData.get()) && FromBOOL(objc::send<objc::BOOL>(id(), "setTXTRecordData:", updatedData->id())))
        updatedData = nullptr;
}

framework::Ref<framework::Dictionary> NSNetService::ServiceTXTDictionary() {
    // Goes through TXTData, so a refused record that is still waiting shows up here too. A record
    // that gives no dictionary is answered with an empty one, never with null.
    auto dictionary = DictionaryFromTXTRecordData(TXTData());
    if (!dictionary) return framework::New<framework::Dictionary>();
    return dictionary->Operator_ConvertDictionary();
}

void NSNetService::ServiceTXTDictionary(const framework::Ref<framework::Dictionary>& dictionary) {
    TXTData(DataFromTXTRecordDictionary(NSDictionary::CreateFromDictionary(dictionary)));
}

// ---- The delegate ----

objc::ClassRef NSNetService::MakeDelegateClass(const framework::String& className, const framework::String& superclassName) {
    return CreateObjCClass(className, superclassName,
                           {method("netService:didNotPublish:", &delegate_DidNotPublish, "v@:@@"),
                            method("netService:didNotResolve:", &delegate_DidNotResolve, "v@:@@"),
                            method("netService:didUpdateTXTRecordData:", &delegate_DidUpdateTXTRecord, "v@:@@"),
                            method("netServiceDidPublish:", &delegate_DidPublish, "v@:@"),
                            method("netServiceDidResolveAddress:", &delegate_DidResolve, "v@:@"),
                            method("netServiceDidStop:", &delegate_DidStop, "v@:@"),
                            method("netServiceWillPublish:", &delegate_WillPublish, "v@:@"),
                            method("netServiceWillResolve:", &delegate_WillResolve, "v@:@")},
                           {});
}

objc::ClassRef NSNetService::DelegateClassID() {
    return BuildOnce([] { return MakeDelegateClass("orvalisNSNetServiceDelegate", "NSObject"); });
}

void NSNetService::SetDelegate() {
    objc::ClassRef cls = DelegateClassID();
    objc::Id delegate = cls ? Initialize(Allocate(cls)) : nullptr;
    // Without a delegate the service can still be used, but none of the events on this wrapper
    // will fire.
    if (!delegate) return;
    objc::send(id(), "setDelegate:", delegate);
    // The delegate is remembered so that the destructor can recognise it. It is not released
    // there, so its address is not reused and an old map entry cannot be mistaken for a newer
    // delegate.
    mDelegate = delegate;
    CocoaDelegateMap()[delegate] = std::static_pointer_cast<NSNetService>(shared_from_this());
}

// The wrapper a delegate serves. Where it is unknown or gone, a callback that must say so raises, and its
// guard writes that to standard error instead of letting it into the platform.
framework::Ref<NSNetService> NSNetService::target(objc::Id delegate, bool raises) {
    // Two cases are told apart: a delegate that was never entered, and one whose wrapper has been
    // destroyed or has lost its native service. With raises set, the result is never null and can
    // be used without a test.
    auto entry = CocoaDelegateMap().find(delegate);
    if (entry == CocoaDelegateMap().end()) {
        if (raises) throw orvalisException("Target object not found.");
        return nullptr;
    }
    // The strong reference lasts until the callback is done, so an event handler may drop the last
    // outside reference without destroying the wrapper under its own feet.
    auto wrapper = entry->second.lock();
    if (!wrapper || !wrapper->id()) {
        if (raises) throw orvalisException("Target object no longer exists.");
        return nullptr;
    }
    return wrapper;
}

namespace {

// Lets callbacks that answer nothing use the guard, which wants a value: the body runs and a dummy
// 0 is returned.
template <typename Body>
void dispatched(const char* selector, Body body) noexcept {
    gnustep::guarded(selector, 0, [&] {
        body();
        return 0;
    });
}

}  // namespace

void NSNetService::delegate_DidNotPublish(objc::Id self, objc::Sel, objc::Id, objc::Id error) noexcept {
    dispatched("netService:didNotPublish:", [&] { target(self, true)->HandleDidNotPublish(ErrorDictionary(error)); });
}
void NSNetService::delegate_DidNotResolve(objc::Id self, objc::Sel, objc::Id, objc::Id error) noexcept {
    dispatched("netService:didNotResolve:", [&] { target(self, true)->HandleDidNotResolve(ErrorDictionary(error)); });
}
void NSNetService::delegate_DidUpdateTXTRecord(objc::Id self, objc::Sel, objc::Id, objc::Id data) noexcept {
    dispatched("netService:didUpdateTXTRecordData:", [&] {
        // Asks without raising, so this notice is dropped quietly when the wrapper is gone. A
        // published notice is treated the same way, while the other callbacks raise.
        if (auto wrapper = target(self, false)) wrapper->HandleDidUpdateTXTRecord(data);
    });
}
void NSNetService::delegate_DidPublish(objc::Id self, objc::Sel, objc::Id) noexcept {
    dispatched("netServiceDidPublish:", [&] {
        if (auto wrapper = target(self, false)) wrapper->HandleDidPublish();
    });
}
void NSNetService::delegate_DidResolve(objc::Id self, objc::Sel, objc::Id) noexcept {
    dispatched("netServiceDidResolveAddress:", [&] { target(self, true)->HandleDidResolve(); });
}
void NSNetService::delegate_DidStop(objc::Id self, objc::Sel, objc::Id) noexcept {
    dispatched("netServiceDidStop:", [&] { target(self, true)->HandleDidStop(); });
}
void NSNetService::delegate_WillPublish(objc::Id self, objc::Sel, objc::Id) noexcept {
    dispatched("netServiceWillPublish:", [&] { target(self, true)->HandleWillPublish(); });
}
void NSNetService::delegate_WillResolve(objc::Id self, objc::Sel, objc::Id) noexcept {
    dispatched("netServiceWillResolve:", [&] { target(self, true)->HandleWillResolve(); });
}

framework::Ref<framework::Dictionary> NSNetService::ErrorDictionary(objc::Id error) {
    auto dictionary = framework::New<NSDictionary>(error, false);
    // No error object gives an empty dictionary, so ErrorNumbers can look things up without a null
    // test and finds its defaults.
    return dictionary->id() ? dictionary->Operator_ConvertDictionary() : framework::New<framework::Dictionary>();
}

// Answers the code first and the domain second, the order in which the events take them. A missing
// entry counts as 0, so an empty dictionary gives {0, 0}.
std::pair<int32_t, int32_t> NSNetService::ErrorNumbers(const framework::Ref<framework::Dictionary>& error) {
    return {error->Lookup(StringConstant("NSNetServicesErrorCode"), int32_t{0}).Int32Value(),
            error->Lookup(StringConstant("NSNetServicesErrorDomain"), int32_t{0}).Int32Value()};
}

void NSNetService::HandleDidNotPublish(const framework::Ref<framework::Dictionary>& error) {
    // Back to the starting state before the event, so a handler may call Publish again at once and
    // its new state will stand.
    mState = StateMadeForPublishing;
    if (!DidNotPublish) return;
    auto [code, domain] = ErrorNumbers(error);
    DidNotPublish(*this, code, domain);
}

void NSNetService::HandleDidNotResolve(const framework::Ref<framework::Dictionary>& error) {
    // Unlike a failed publication, this leaves the state as it was.
    if (!DidNotResolve) return;
    auto [code, domain] = ErrorNumbers(error);
    DidNotResolve(*this, code, domain);
}

void NSNetService::HandleDidUpdateTXTRecord(objc::Id data) {
    // Stores the record before raising the event, by the same setter callers use. Whether the
    // service takes it or refuses it, a handler that reads TXTData gets the new record.
    TXTData(framework::New<NSData>(data, false));
    if (DidUpdateTXTRecord) DidUpdateTXTRecord(*this);
}

void NSNetService::HandleDidPublish() {
    // The state is set before the handler runs, so a handler that calls Stop is seen as ending a
    // publication. A record refused until now is offered once more, also ahead of the event.
    mState = StatePublished;
    offerUpdatedData();
    if (DidPublish) DidPublish(*this);
}

void NSNetService::HandleDidResolve() {
    mState = StateResolved;
    if (DidResolve) DidResolve(*this);
}

void NSNetService::HandleDidStop() {
    // The state left by Stop picks the event: resolving raises DidStopResolving, and the range
    // from publishing to stopping publication raises DidStopPublishing. In other states the
    // callback passes without an event. The state itself is not changed here.
    if (mState == StateResolving) {
        if (DidStopResolving) DidStopResolving(*this);
    } else if (mState >= StatePublishing && mState <= StateStoppingPublication) {
        if (DidStopPublishing) DidStopPublishing(*this);
    }
}

void NSNetService::HandleWillPublish() {
    if (WillPublish) WillPublish(*this);
}

void NSNetService::HandleWillResolve() {
    if (WillResolve) WillResolve(*this);
}

}  // namespace Cocoa
