/*
 * Publishes, finds, resolves and stops network services against a real discovery daemon, through
 * the service and browser wrappers. Each test first enters a private network; outside it, Enter
 * reruns the same case in an inner process and the body is skipped. Every operation answers later
 * through a handler, so a test sets the handler, starts the operation and turns the run loop until
 * a captured variable changes. The first test follows one service through its whole life, and the
 * steps between depend on it staying published.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/wrappers/cocoa/services/PrivateNetwork.h"
#include "wrappers/cocoa/services/NSNetService.h"
#include "wrappers/cocoa/services/NSNetServiceBrowser.h"

using Cocoa::NSNetService;
using Cocoa::NSNetServiceBrowser;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// Runs the main loop until the condition holds; false when the time runs out first.
bool runUntil(const std::function<bool()>& done, double seconds = 15) {
    objc::Id loop = objc::send<objc::Id>(objc::lookUpClass("NSRunLoop"), "currentRunLoop");
    // The deadline is set once, before the loop; the slices below are measured afresh on each
    // pass.
    objc::Id date = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSinceNow:", seconds);
    objc::Id mode = objc::send<objc::Id>(objc::lookUpClass("NSString"), "stringWithUTF8String:", "NSDefaultRunLoopMode");
    // The condition is asked before the clock, so one that comes true in the last slice still
    // counts as success.
    while (!done()) {
        if (objc::send<double>(date, "timeIntervalSinceNow") <= 0) return false;
        objc::Id slice = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSinceNow:", 0.05);
        objc::send<objc::BOOL>(loop, "runMode:beforeDate:", mode, slice);
    }
    return true;
}

bool contains(const std::vector<String>& list, const String& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST(NetServiceLive, PublishesIsFoundResolvedAndStops) {
    // Declared first and so destroyed last: the daemon and the bus are stopped after the services
    // and browsers that use them are gone.
    PrivateNetwork network;
    if (!network.Enter()) return;

    auto published = NSNetService::InitForPublishing("CorvaneTest", "", "_corvane._tcp.", 5353);
    ASSERT_NE(published, nullptr);
    auto txt = New<framework::Dictionary>();
    txt->SetValue("role", String("test"));
    // The TXT entries are set before publishing, so they are there when the service is announced;
    // they are read back after resolving.
    published->ServiceTXTDictionary(txt);
    bool didPublish = false, didStop = false;
    published->DidPublish = [&](NSNetService&) { didPublish = true; };
    published->DidStopPublishing = [&](NSNetService&) { didStop = true; };
    published->Publish(true);
    ASSERT_TRUE(runUntil([&] { return didPublish; }));
    EXPECT_EQ(published->State(), 102);

    // The same name taken again, without renaming, fails once with the conflict's own code.
    auto rival = NSNetService::InitForPublishing("CorvaneTest", "", "_corvane._tcp.", 5354);
    std::vector<std::pair<int32_t, int32_t>> rivalErrors;
    rival->DidNotPublish = [&](NSNetService&, int32_t code, int32_t domain) { rivalErrors.emplace_back(code, domain); };
    rival->Publish(false);
    // Waits for a second error that should not come, so a passing run uses the full three seconds.
    // The result is ignored because the exact count is checked next.
    runUntil([&] { return rivalErrors.size() > 1; }, 3);
    ASSERT_EQ(rivalErrors.size(), 1u);
    EXPECT_EQ(rivalErrors[0], std::make_pair(-72001, 10));
    EXPECT_EQ(rival->State(), 100);

    auto browser = New<NSNetServiceBrowser>();
    browser->Constructor();
    String description;
    Ref<NSNetService> found;
    browser->ServiceAdded = [&](NSNetServiceBrowser&, const String& text, const Ref<framework::Dictionary>&, bool,
                                const Ref<NSNetService>& service) {
        description = text;
        // Keeps a reference, so the service can still be resolved after the callback has returned.
        found = service;
    };
    browser->SearchForServicesOfType("_corvane._tcp.", "");
    ASSERT_TRUE(runUntil([&] { return found != nullptr; }));
    EXPECT_EQ(description, "CorvaneTest @ ");
    EXPECT_EQ(found->State(), 0);

    // A service handed out by the browser is given its delegate here, before Resolve, so that
    // DidResolve can arrive. Those made by InitForPublishing and InitForResolving report without
    // this call.
    found->SetDelegate();
    bool resolved = false;
    found->DidResolve = [&](NSNetService&) { resolved = true; };
    found->Resolve(5.0);
    ASSERT_TRUE(runUntil([&] { return resolved; }));
    EXPECT_EQ(found->State(), 2);
    EXPECT_EQ(found->Port(), 5353);
    EXPECT_TRUE(contains(found->Addresses(), "127.0.0.1:5353"));
    auto txtBack = found->ServiceTXTDictionary();
    ASSERT_TRUE(txtBack->HasKey("role"));
    auto role = txtBack->Value("role").ObjectAs<framework::MemoryBlock>();  // TXT values come back as bytes
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(std::string(role->Data(), role->Data() + role->Size()), "test");
    found->StartMonitoring();
    found->StopMonitoring();

    // Asked for by name under the forms a user writes, the service resolves too.
    auto named = NSNetService::InitForResolving("CorvaneTest", "local", "_corvane._tcp.");
    bool namedResolved = false;
    named->DidResolve = [&](NSNetService&) { namedResolved = true; };
    named->Resolve(5.0);
    EXPECT_TRUE(runUntil([&] { return namedResolved; }));

    // Every type announced in the domain is listed, by its own name.
    auto typeBrowser = New<NSNetServiceBrowser>();
    typeBrowser->Constructor();
    std::vector<String> types;
    // In this search each type arrives as a service whose name is the type's first label:
    // "_corvane._tcp." is listed as "_corvane".
    typeBrowser->ServiceAdded = [&](NSNetServiceBrowser&, const String&, const Ref<framework::Dictionary>&, bool,
                                    const Ref<NSNetService>& service) { types.push_back(service->Name()); };
    typeBrowser->SearchForAllServiceTypes("");
    EXPECT_TRUE(runUntil([&] { return contains(types, "_corvane"); }, 5));
    typeBrowser->StopSearch();

    browser->StopSearch();
    // Comes last, because finding, resolving and listing the type above all need the announcement
    // to be up.
    published->Stop();
    EXPECT_TRUE(runUntil([&] { return didStop; }));
    EXPECT_EQ(published->State(), 103);
}

TEST(NetServiceLive, FindsTheLocalDomainAndFailsToResolveTheUnknown) {
    PrivateNetwork network;
    if (!network.Enter()) return;

    auto browser = New<NSNetServiceBrowser>();
    browser->Constructor();
    std::vector<String> domains;
    browser->DomainAdded = [&](NSNetServiceBrowser&, const String& domain, bool) { domains.push_back(domain); };
    browser->SearchForBrowsableDomains();
    ASSERT_TRUE(runUntil([&] { return !domains.empty(); }));
    EXPECT_EQ(domains[0], "local.");

    auto nobody = NSNetService::InitForResolving("CorvaneNobody", "", "_corvane._tcp.");
    std::vector<std::pair<int32_t, int32_t>> errors;
    nobody->DidNotResolve = [&](NSNetService&, int32_t code, int32_t domain) { errors.emplace_back(code, domain); };
    // The one-second limit lies well inside the 15 seconds of the wait below, so the failure is
    // reported by the service and not by the helper running out of time.
    nobody->Resolve(1.0);
    ASSERT_TRUE(runUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0], std::make_pair(-72007, 10));  // timed out
    EXPECT_EQ(nobody->State(), 1);
}

}  // namespace
