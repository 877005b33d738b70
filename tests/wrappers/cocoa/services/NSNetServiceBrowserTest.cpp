/*
 * Checks how the network-service browser wrapper turns the calls made on its native delegate into
 * events, with no discovery daemon to supply them. The fixture makes browsers, fetches their
 * delegates and writes each event as a line of text, so that a test can send Objective-C messages
 * by hand and compare one ordered list. Real searches are started only to see how they fail.
 * Another test drops the wrapper while its native object lives on, and the last one checks the
 * native reference count around wrapping.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/services/NSNetService.h"
#include "wrappers/cocoa/services/NSNetServiceBrowser.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSNetService;
using Cocoa::NSNetServiceBrowser;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// No discovery daemon is reachable: the delegate is driven by hand, and failures come from the platform.
class NSNetServiceBrowserTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the address is in place before a browser is
    // made. The final 1 overwrites a value already set, which could otherwise lead to a running
    // bus.
    static void SetUpTestSuite() { setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/corvane-bus", 1); }

    // Making a browser takes two steps: New gives the wrapper, and Constructor() must follow
    // before the tests use its native object and delegate.
    static Ref<NSNetServiceBrowser> made() {
        auto browser = New<NSNetServiceBrowser>();
        browser->Constructor();
        return browser;
    }
    static objc::Id delegateOf(const Ref<NSNetServiceBrowser>& browser) {
        return objc::send<objc::Id>(browser->id(), "delegate");
    }
    // The result of alloc goes straight into init, which may hand back another object, so only the
    // pointer init returns is put in the Owned that releases it.
    static objc::Owned service(const char* name) {
        objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass("NSNetService"), "alloc");
        return objc::Owned(objc::send<objc::Id>(allocated, "initWithDomain:type:name:", objc::toNSString("local.").get(),
                                                objc::toNSString("_corvane._tcp").get(), objc::toNSString(name).get()));
    }

    // Every event of the browser, in order, as text.
    static void record(NSNetServiceBrowser& browser, std::vector<std::string>& events) {
        // Spells the moreComing argument as a suffix: true gives " more", false gives " last".
        auto flag = [](bool more) { return std::string(more ? " more" : " last"); };
        // The handlers keep a reference to the caller's vector, so it has to be alive whenever an
        // event is raised.
        browser.DomainAdded = [&events, flag](NSNetServiceBrowser&, const String& domain, bool more) {
            events.push_back("DomainAdded " + domain.ToUTF8() + flag(more));
        };
        browser.DomainRemoved = [&events, flag](NSNetServiceBrowser&, const String& domain, bool more) {
            events.push_back("DomainRemoved " + domain.ToUTF8() + flag(more));
        };
        browser.SearchError = [&events](NSNetServiceBrowser&, int32_t code, int32_t domain) {
            events.push_back("SearchError " + std::to_string(code) + " " + std::to_string(domain));
        };
        browser.SearchStopped = [&events](NSNetServiceBrowser&) { events.push_back("SearchStopped"); };
        browser.ServiceAdded = [&events, flag](NSNetServiceBrowser&, const String& description,
                                               const Ref<framework::Dictionary>& txt, bool more,
                                               const Ref<NSNetService>& found) {
            // The text also holds the number of TXT entries and the state of the service passed
            // along, so the test sees what the handler receives and not just that it ran.
            events.push_back("ServiceAdded " + description.ToUTF8() + " txt " + std::to_string(txt->Count()) + flag(more) +
                             " state " + std::to_string(found->State()));
        };
        browser.ServiceRemoved = [&events, flag](NSNetServiceBrowser&, const String& name, bool more,
                                                 const Ref<NSNetService>&) {
            events.push_back("ServiceRemoved " + name.ToUTF8() + flag(more));
        };
    }
};

TEST_F(NSNetServiceBrowserTest, CallbacksRaiseTheirEventsOnTheirOwnBrowserOnly) {
    auto browser = made(), other = made();
    ASSERT_NE(delegateOf(browser), nullptr);
    EXPECT_STREQ(objc::className(objc::classOf(delegateOf(browser))), "orvalisNSNetServiceBrowserDelegate");
    // Each browser has a delegate object of its own, which lets a callback find its way to one
    // wrapper.
    EXPECT_NE(delegateOf(browser), delegateOf(other));
    std::vector<std::string> events, otherEvents;
    record(*browser, events);
    record(*other, otherEvents);

    objc::Id delegate = delegateOf(browser);
    objc::Owned local = objc::toNSString("local.");
    objc::Owned found = service("CorvaneTest");
    objc::send(delegate, "netServiceBrowser:didFindDomain:moreComing:", browser->id(), local.get(), objc::BOOL{1});
    objc::send(delegate, "netServiceBrowser:didRemoveDomain:moreComing:", browser->id(), local.get(), objc::BOOL{0});
    objc::send(delegate, "netServiceBrowser:didFindService:moreComing:", browser->id(), found.get(), objc::BOOL{0});
    objc::send(delegate, "netServiceBrowser:didRemoveService:moreComing:", browser->id(), found.get(), objc::BOOL{1});
    // The error dictionary is empty, so code and domain both come out as 0 in "SearchError 0 0".
    objc::send(delegate, "netServiceBrowser:didNotSearch:", browser->id(),
               objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionary"));
    objc::send(delegate, "netServiceBrowserDidStopSearch:", browser->id());
    // The description of the found service is "CorvaneTest @ " with a closing space, hence the two
    // spaces before "txt".
    EXPECT_EQ(events, (std::vector<std::string>{"DomainAdded local. more", "DomainRemoved local. last",
                                                "ServiceAdded CorvaneTest @  txt 0 last state 0",
                                                "ServiceRemoved CorvaneTest more", "SearchError 0 0", "SearchStopped"}));
    EXPECT_TRUE(otherEvents.empty());
}

TEST_F(NSNetServiceBrowserTest, WithoutADaemonASearchFailsAndTheProcessLives) {
    auto browser = made();
    std::vector<std::string> events;
    record(*browser, events);
    browser->SearchForServicesOfType("_corvane._tcp.", "");
    browser->SearchForAllServiceTypes("local.");
    browser->SearchForBrowsableDomains();
    // Each of the three searches reports its failure before the call returns: the list is compared
    // at once, with no run loop turned in between.
    EXPECT_EQ(events, std::vector<std::string>(3, "SearchError -72000 10"));
}

TEST_F(NSNetServiceBrowserTest, BrowsersItDidNotMakeOrThatAreGoneRaiseNothing) {
    auto browser = made();
    // The extra retain keeps the native browser alive after the wrapper is gone, so it can still
    // be passed to the delegate below.
    objc::Owned native(objc::send<objc::Id>(browser->id(), "retain"));
    // Fetched before the reset, because afterwards the native browser reports no delegate.
    objc::Id delegate = delegateOf(browser);
    auto wrapped = Cocoa::NSObjectFromID(native.get(), false, true);
    ASSERT_EQ(wrapped->ClassName(), "Cocoa.NSNetServiceBrowser");
    browser.reset();
    // Dropping the wrapper that installed the delegate clears it on the native object, even though
    // a second wrapper still refers to that object.
    EXPECT_EQ(objc::send<objc::Id>(native.get(), "delegate"), nullptr);
    objc::Owned local = objc::toNSString("local.");
    EXPECT_NO_THROW(
        objc::send(delegate, "netServiceBrowser:didFindDomain:moreComing:", native.get(), local.get(), objc::BOOL{0}));
    EXPECT_NO_THROW(objc::send(delegate, "netServiceBrowserDidStopSearch:", native.get()));
}

TEST(Ownership, NetServiceBrowserWrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({{"NSNetServiceBrowser", [] { return ownership::made("NSNetServiceBrowser"); },
                                ownership::wrapAs<NSNetServiceBrowser>()}});
}

}  // namespace
