/*
 * Checks the network-service wrapper in both its roles, publishing and resolving, with no
 * discovery daemon running. The fixture sends the delegate the messages the platform would send,
 * and the tests compare the events raised and the state number the wrapper keeps. That state
 * decides which event a stop callback raises, so several tests first bring a service to a given
 * state and then stop it. Others cover TXT records in both directions, a wrapper that is gone,
 * failures reported by the platform, the text of socket addresses and the native reference count.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/services/NSNetService.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSNetService;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// No discovery daemon is reachable: the delegate is driven by hand, and failures come from the platform.
class NSNetServiceTest : public ::testing::Test {
protected:
    // Runs once, before the first test of this suite makes a service. The final 1 replaces an
    // address already in the environment.
    static void SetUpTestSuite() { setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/corvane-bus", 1); }

    // Asks for the delegate at every call, so after SetDelegate() the message goes to the new one.
    // The native service is passed along as the sender, as the platform does.
    static void tell(const Ref<NSNetService>& service, const char* selector) {
        objc::send(service->GetDelegate(), selector, service->id());
    }
    static void tell(const Ref<NSNetService>& service, const char* selector, objc::Id argument) {
        objc::send(service->GetDelegate(), selector, service->id(), argument);
    }
    // Builds an error dictionary that holds a code and no domain, which is why the events made
    // from it end in 0, as in "DidNotPublish -72001 0".
    static objc::Id error(int code) {
        objc::Id dictionary = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
        objc::Id number = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithInt:", code);
        objc::send(dictionary, "setObject:forKey:", number, objc::toNSString("NSNetServicesErrorCode").get());
        return dictionary;
    }

    // Every event of the service, in order, as text.
    static std::vector<std::string>& record(NSNetService& service) {
        // One list serves every service in the process. Each call empties it and returns the same
        // reference, so results for one service must be checked before record() is called for the
        // next. Being static, the list also needs no capture in the handlers.
        static std::vector<std::string> events;
        events.clear();
        // Makes a handler that writes down a fixed name. The pointer is kept as it is, so the name
        // must outlive the handler, as a string literal does.
        auto note = [](const char* name) { return [name](NSNetService&) { events.push_back(name); }; };
        auto noteError = [](const char* name) {
            return [name](NSNetService&, int32_t code, int32_t domain) {
                events.push_back(std::string(name) + " " + std::to_string(code) + " " + std::to_string(domain));
            };
        };
        service.DidNotPublish = noteError("DidNotPublish");
        service.DidNotResolve = noteError("DidNotResolve");
        service.DidPublish = note("DidPublish");
        service.DidResolve = note("DidResolve");
        service.DidStopPublishing = note("DidStopPublishing");
        service.DidStopResolving = note("DidStopResolving");
        service.DidUpdateTXTRecord = note("DidUpdateTXTRecord");
        service.WillPublish = note("WillPublish");
        service.WillResolve = note("WillResolve");
        return events;
    }
};

// A new service starts in state 100 when made for publishing and in state 0 when made for
// resolving.
TEST_F(NSNetServiceTest, IsMadeWithItsDelegateAndState) {
    auto published = NSNetService::InitForPublishing("CorvaneTest", "", "_corvane._tcp.", 80);
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->State(), 100);
    EXPECT_EQ(published->Name(), "CorvaneTest");
    EXPECT_EQ(published->Port(), 80);
    ASSERT_NE(published->GetDelegate(), nullptr);
    EXPECT_STREQ(objc::className(objc::classOf(published->GetDelegate())), "orvalisNSNetServiceDelegate");

    auto resolved = NSNetService::InitForResolving("CorvaneTest", "local", "_corvane._tcp.");
    ASSERT_NE(resolved, nullptr);
    EXPECT_EQ(resolved->State(), 0);
    // The names are normalised on the way in: the type loses its final dot, and the domain "local"
    // gains one.
    EXPECT_EQ(resolved->Type(), "_corvane._tcp");  // the form the daemon reports, so that it resolves
    EXPECT_EQ(resolved->Domain(), "local.");
    EXPECT_NE(resolved->GetDelegate(), published->GetDelegate());

    // A wrapper around a service it did not make raises nothing until it is given a delegate.
    auto found = Cocoa::NSObjectFromID(resolved->id(), false, true);
    ASSERT_EQ(found->ClassName(), "Cocoa.NSNetService");
    EXPECT_EQ(std::static_pointer_cast<NSNetService>(found)->State(), 0);

    objc::Id first = resolved->GetDelegate();
    // Installs a new delegate in place of the first. The handlers belong to the wrapper and not to
    // a delegate, so the earlier delegate can still reach them.
    resolved->SetDelegate();
    EXPECT_NE(resolved->GetDelegate(), first);
    auto& events = record(*resolved);
    objc::send(first, "netServiceWillResolve:", resolved->id());  // the earlier delegate still serves it
    EXPECT_EQ(events, std::vector<std::string>{"WillResolve"});
}

// The state reached by Stop() tells the later stop callback which event to raise: 1 gives
// DidStopResolving and 103 gives DidStopPublishing.
TEST_F(NSNetServiceTest, StopAndTheStopCallbackFollowTheState) {
    struct Case {
        bool publishing;
        const char* reached;  // the callback that brings the service to its state first, or nullptr
        int32_t before, after;
        const char* event;    // raised by the stop callback, or ""
    };
    // In the second row, for example, the service starts at 0, the resolved callback moves it to
    // 2, Stop() takes it to 1, and the stop callback then raises DidStopResolving.
    for (const Case& c : {Case{false, nullptr, 0, 1, "DidStopResolving"},
                          Case{false, "netServiceDidResolveAddress:", 2, 1, "DidStopResolving"},
                          Case{true, nullptr, 100, 103, "DidStopPublishing"},
                          Case{true, "netServiceDidPublish:", 102, 103, "DidStopPublishing"}}) {
        auto service = c.publishing ? NSNetService::InitForPublishing("CorvaneStop", "", "_corvane._tcp.", 80)
                                    : NSNetService::InitForResolving("CorvaneStop", "", "_corvane._tcp.");
        // Sent before record() attaches the handlers, so the event of this first callback does not
        // enter the list.
        if (c.reached) tell(service, c.reached);
        EXPECT_EQ(service->State(), c.before);
        auto& events = record(*service);
        service->Stop();
        EXPECT_EQ(service->State(), c.after);
        // Drops whatever Stop() itself may have caused, so that the comparison below sees the stop
        // callback alone.
        events.clear();
        tell(service, "netServiceDidStop:");
        EXPECT_EQ(events, c.event[0] ? std::vector<std::string>{c.event} : std::vector<std::string>{}) << c.before;
    }
    // Arriving in a state nothing was stopped from, the stop callback raises nothing.
    for (int32_t state : {0, 2, 100}) {
        // State 100 is where a publishing service begins and 0 where a resolving one does, so only
        // 2 needs a callback to get there. Stop() is left out on purpose in all three cases.
        auto service = state >= 100 ? NSNetService::InitForPublishing("CorvaneStop", "", "_corvane._tcp.", 80)
                                    : NSNetService::InitForResolving("CorvaneStop", "", "_corvane._tcp.");
        if (state == 2) tell(service, "netServiceDidResolveAddress:");
        auto& events = record(*service);
        tell(service, "netServiceDidStop:");
        EXPECT_TRUE(events.empty()) << state;
    }
}

// Follows a publishing service from 100 to 102 on success and back to 100 on failure. The two
// resolve failures that come next raise their events but leave the state at 100.
TEST_F(NSNetServiceTest, CallbacksRaiseTheirEventsAndMoveTheState) {
    auto service = NSNetService::InitForPublishing("CorvaneEvents", "", "_corvane._tcp.", 80);
    auto& events = record(*service);
    tell(service, "netServiceWillPublish:");
    tell(service, "netServiceDidPublish:");
    EXPECT_EQ(service->State(), 102);
    tell(service, "netService:didNotPublish:", error(-72001));
    EXPECT_EQ(service->State(), 100);
    tell(service, "netService:didNotResolve:", error(-72007));
    tell(service, "netService:didNotResolve:", nullptr);  // no dictionary: 0 and 0
    EXPECT_EQ(service->State(), 100);
    EXPECT_EQ(events, (std::vector<std::string>{"WillPublish", "DidPublish", "DidNotPublish -72001 0",
                                                "DidNotResolve -72007 0", "DidNotResolve 0 0"}));

    // A publish failure moves the state with no handler attached too.
    service->DidNotPublish = nullptr;
    // Brings the state back to 102 first. Without this it would already be 100, and the check
    // after the failure would prove nothing.
    tell(service, "netServiceDidPublish:");
    tell(service, "netService:didNotPublish:", error(-72000));
    EXPECT_EQ(service->State(), 100);
}

TEST_F(NSNetServiceTest, CallbacksWithoutALiveWrapperAreIgnored) {
    auto service = NSNetService::InitForResolving("CorvaneGone", "", "_corvane._tcp.");
    // The extra retain keeps the native service alive past the reset, so it can still be sent as
    // the argument of the callbacks.
    objc::Owned native(objc::send<objc::Id>(service->id(), "retain"));
    // Taken while the wrapper is alive, since the native service reports no delegate once it is
    // gone.
    objc::Id delegate = service->GetDelegate();
    service.reset();
    // The native service no longer calls the old delegate; called directly, it neither raises nor crashes.
    EXPECT_EQ(objc::send<objc::Id>(native.get(), "delegate"), nullptr);
    for (const char* selector : {"netServiceDidResolveAddress:", "netServiceDidPublish:", "netServiceDidStop:",
                                 "netServiceWillPublish:", "netServiceWillResolve:"})
        EXPECT_NO_THROW(objc::send(delegate, selector, native.get())) << selector;
    EXPECT_NO_THROW(objc::send(delegate, "netService:didNotResolve:", native.get(), error(-72000)));

    // A delegate object that was never installed is unknown to the map.
    objc::Owned stranger(objc::send<objc::Id>(objc::lookUpClass("orvalisNSNetServiceDelegate"), "new"));
    EXPECT_NO_THROW(objc::send(stranger.get(), "netServiceDidResolveAddress:", native.get()));
    EXPECT_NO_THROW(objc::send(stranger.get(), "netService:didUpdateTXTRecordData:", native.get(), objc::Id{}));
}

TEST_F(NSNetServiceTest, TXTRecordsRoundTripAndBadDataHasNoDictionary) {
    auto service = NSNetService::InitForPublishing("CorvaneTXT", "", "_corvane._tcp.", 80);
    EXPECT_EQ(service->ServiceTXTDictionary()->Count(), 0u);
    auto entries = New<framework::Dictionary>();
    // A block of length zero is a valid value: the key must survive the round trip with no data,
    // which is why two entries are expected below.
    entries->SetValue("path", New<framework::MemoryBlock>(0));
    entries->SetValue("key", String("value"));
    service->ServiceTXTDictionary(entries);
    auto back = service->ServiceTXTDictionary();
    ASSERT_EQ(back->Count(), 2u);
    EXPECT_TRUE(back->HasKey("key"));
    auto& events = record(*service);
    auto data = service->TXTData();
    // Hands the service its own record back. The event is raised, and the length read afterwards
    // is still the same.
    tell(service, "netService:didUpdateTXTRecordData:", data->id());
    EXPECT_EQ(events, std::vector<std::string>{"DidUpdateTXTRecord"});
    EXPECT_EQ(service->TXTData()->Length(), data->Length());

    // A length byte that runs past the end is no TXT record: the service refuses it, and it reads back as
    // written until no data clears both.
    auto bad = New<Cocoa::NSData>(String("\x09" "ab"));
    // The first byte announces 9 bytes and only 2 follow. The literal is written in two parts
    // because "a" and "b" are hex digits and would otherwise be read as part of the escape.
    EXPECT_EQ(NSNetService::DictionaryFromTXTRecordData(bad), nullptr);
    service->TXTData(bad);
    // Compares references, so the same data object must come back and not just equal bytes.
    EXPECT_EQ(service->TXTData(), bad);
    service->Publish(true);  // offered again, and refused again
    EXPECT_EQ(service->TXTData(), bad);
    // Null clears the refused record. Reading then gives an object that is not null and not the
    // bad one, and its dictionary is empty.
    service->TXTData(nullptr);
    ASSERT_NE(service->TXTData(), nullptr);
    EXPECT_NE(service->TXTData(), bad);
    EXPECT_EQ(service->ServiceTXTDictionary()->Count(), 0u);
    service->ServiceTXTDictionary(nullptr);
    EXPECT_EQ(service->ServiceTXTDictionary()->Count(), 0u);
    // The two static conversions answer null with null, unlike the property, which reads as an
    // empty dictionary after null is set.
    EXPECT_EQ(NSNetService::DictionaryFromTXTRecordData(nullptr), nullptr);
    EXPECT_EQ(NSNetService::DataFromTXTRecordDictionary(nullptr), nullptr);
}

// A TXT record reads as the platform reads it: key=value strings (a key alone has empty data), the first
// of equal keys counting, bytes kept as they are; a key that is no UTF-8, a length that runs past the end
// and a record of empty strings have no dictionary. Nothing read is kept (the leak checker watches).
TEST_F(NSNetServiceTest, TXTRecordsReadAsKeysAndData) {
    // Turns a raw record into text such as "a:62;", with each key followed by its data in hex, or
    // "nil" when there is no dictionary. The string_view carries the length, so zero bytes inside
    // the record are kept.
    auto entries = [](const std::string& record) -> std::string {
        auto dictionary = NSNetService::DictionaryFromTXTRecordData(New<Cocoa::NSData>(String(std::string_view(record))));
        if (!dictionary) return "nil";
        // Sorting by key makes the text independent of the order in which AllKeys() lists the
        // keys.
        std::map<std::string, std::string> sorted;
        auto keys = dictionary->AllKeys();
        for (int32_t i = 0; i < keys->Count(); ++i) {
            objc::Id key = keys->Value(i);
            objc::Id data = dictionary->Value(key);
            auto* bytes = static_cast<const unsigned char*>(objc::send<const void*>(data, "bytes"));
            std::string hex;
            // Writes the high four bits and then the low four, so the byte 0x62 becomes "62".
            // Empty data skips the loop and leaves nothing after the colon.
            for (objc::NSUInteger at = 0; at < objc::send<objc::NSUInteger>(data, "length"); ++at)
                hex += "0123456789abcdef"[bytes[at] >> 4], hex += "0123456789abcdef"[bytes[at] & 15];
            sorted[objc::toString(key).ToUTF8()] = hex;
        }
        std::string text;
        for (const auto& [key, hex] : sorted) text += key + ":" + hex + ";";
        return text;
    };
    using namespace std::string_literals;
    struct Case { std::string record, read; };
    // The first byte of each string is its length. In the third row "a=" gives a with no data and
    // "=x" gives an empty key with 78, which sorts first. "a=b=" splits at the first equals sign,
    // leaving 62 3d as data. Keys differ by case, so A and a both stay, and the empty string
    // between them is skipped. Literals with a zero byte need the s suffix, or the text would end
    // at that byte.
    for (const Case& c : {Case{"\x03" "a=b", "a:62;"}, Case{"\x01" "a", "a:;"}, Case{"\x02" "a=" "\x02" "=x", ":78;a:;"},
                          Case{"\x03" "a=b" "\x03" "a=c" "\x01" "a", "a:62;"}, Case{"\x04" "a=b=", "a:623d;"},
                          Case{"\x03" "A=b" "\x00" "\x03" "a=c"s, "A:62;a:63;"}, Case{"\x05" "k=\xff\x00z"s, "k:ff007a;"},
                          Case{"\x04" "a\x00=b"s, "a:62;"}, Case{"\x04" "\xc3\xa9=b", "\xc3\xa9:62;"},
                          Case{"\x03" "\xff=b", "nil"}, Case{"\x03" "a=b" "\x02" "\xff" "b", "nil"}, Case{"\x00"s, "nil"},
                          Case{"\x03" "a=b" "\x09" "ab", "nil"}})
        EXPECT_EQ(entries(c.record), c.read) << c.read;
}

TEST_F(NSNetServiceTest, WithoutADaemonFailuresAreToldAndTheProcessLives) {
    auto publisher = NSNetService::InitForPublishing("CorvaneAlone", "", "_corvane._tcp.", 5353);
    auto& published = record(*publisher);
    // The failure arrives during the call itself, so the event is checked at once, and the service
    // is back in its starting state.
    publisher->Publish(true);
    EXPECT_EQ(published, std::vector<std::string>{"DidNotPublish -72000 10"});
    EXPECT_EQ(publisher->State(), 100);

    auto resolver = NSNetService::InitForResolving("CorvaneAlone", "", "_corvane._tcp.");
    // Empties the list that "published" also refers to, so the publisher's events had to be
    // compared before this point.
    auto& resolved = record(*resolver);
    resolver->Resolve(1.0);
    EXPECT_EQ(resolved, std::vector<std::string>{"DidNotResolve -72000 10"});
    // A failed resolve leaves the service in state 1, the same value that Stop() gives a resolving
    // service.
    EXPECT_EQ(resolver->State(), 1);
    resolver->StartMonitoring();  // not resolved: nothing is sent
}

TEST(NetServiceAddress, TextOfLinuxSocketAddresses) {
    // Copies the bytes into a block of exactly that size, so the conversion sees the true length,
    // including zero.
    auto block = [](std::vector<uint8_t> bytes) {
        auto memory = New<framework::MemoryBlock>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), memory->Data());
        return memory;
    };
    // The Linux layout puts the family in the first two bytes, then the port with its high byte
    // first, then the address. Here 0x14e9 is 5353 and the next four bytes are 10.0.0.1.
    std::vector<uint8_t> ipv4 = {2, 0, 0x14, 0xe9, 10, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    // For IPv6 four bytes of flow information follow the port, and the address fills bytes 8 to
    // 23. Its groups are printed in hex without shortening runs of zeros.
    std::vector<uint8_t> ipv6 = {10, 0, 0, 80, 0, 0, 0, 0, 0x20, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34, 0, 0, 0, 0};
    std::vector<uint8_t> zeros(28, 0);
    zeros[0] = 10;
    zeros[3] = 80;
    std::vector<uint8_t> bsd = ipv4;
    bsd[0] = 16, bsd[1] = 2;  // the BSD layout: length, then family
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
    };
    // Input that cannot be read gives an empty text. The cut copies stop one byte before the end
    // of the address: 7 bytes where IPv4 needs 8, and 23 where IPv6 needs 24. The last two rows
    // hold a family with nothing after it, and no bytes at all.
    for (const Case& c : {Case{ipv4, "10.0.0.1:5353"}, Case{ipv6, "[2001:0:0:0:0:0:0:1234]:80"},
                          Case{zeros, "[0:0:0:0:0:0:0:0]:80"}, Case{bsd, ""},
                          Case{std::vector<uint8_t>(ipv4.begin(), ipv4.begin() + 7), ""},
                          Case{std::vector<uint8_t>(ipv6.begin(), ipv6.begin() + 23), ""}, Case{{2, 0}, ""},
                          Case{{}, ""}})
        EXPECT_EQ(NSNetService::sockaddrToString(*block(c.bytes)), c.text) << c.bytes.size();
}

TEST(Ownership, NetServiceWrappersLeaveTheCountAsTheyFoundIt) {
    // This test does not use the fixture, so SetUpTestSuite() does not run on its behalf and the
    // address has to be set here for when the test runs alone.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/corvane-bus", 1);
    ownership::ExpectBalanced({{"NSNetService",
                                [] {
                                    // The new service is returned as a bare pointer and not in an
                                    // Owned, so the reference from alloc passes to the caller.
                                    objc::Id service = objc::send<objc::Id>(objc::lookUpClass("NSNetService"), "alloc");
                                    return objc::send<objc::Id>(service, "initWithDomain:type:name:",
                                                                objc::toNSString("local.").get(),
                                                                objc::toNSString("_corvane._tcp").get(),
                                                                objc::toNSString("CorvaneOwned").get());
                                },
                                ownership::wrapAs<NSNetService>()}});
}

}  // namespace
