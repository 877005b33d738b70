/*
 * Checks host lookup and comparison through the NSHost wrapper, then how native objects get
 * wrapped. Lookups by name and by address must meet in hosts that compare as equal, with 0 for
 * equal and 1 for unequal. Hosts without a native object behind them must still answer every call
 * made here. The last two tests work on raw Objective-C objects, one for the balance of their
 * reference counts and one for the wrapper class that the factory picks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/bundles/NSHost.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSHost;
using framework::New;
using framework::String;

namespace {
// Wraps the wanted text in a String first, so the search compares by String equality and not by
// char pointer.
bool holds(const std::vector<String>& values, const char* wanted) {
    return std::find(values.begin(), values.end(), String(wanted)) != values.end();
}
}  // namespace

// No name service is asked: the loopback host is the machine's own.
TEST(NSHost, LocalhostHoldsTheLoopbackAddressAndEqualsItsHost) {
    auto byName = NSHost::CreateWithName("localhost");
    auto byAddress = NSHost::GetByAddress("127.0.0.1");
    ASSERT_NE(byName, nullptr);
    ASSERT_NE(byAddress, nullptr);
    EXPECT_TRUE(holds(byName->Addresses(), "127.0.0.1"));
    // The array and the vector are two views of one address list, so their sizes must agree. The
    // cast brings the unsigned size to the signed type of Count.
    EXPECT_EQ(byName->AddressesArray()->Count(), static_cast<int32_t>(byName->Addresses().size()));
    EXPECT_EQ(byName->Operator_Compare(byAddress.get()), 0);
    EXPECT_EQ(byName->Operator_Compare(byName.get()), 0);
    EXPECT_EQ(String(*byAddress), "127.0.0.1");
    EXPECT_EQ(byAddress->VariantValue().StringValue(), "127.0.0.1");
    // A fresh lookup gives another wrapper, so equality has to come from the hosts and not from
    // the wrapper's address.
    EXPECT_EQ(NSHost::GetByName("localhost")->Operator_Compare(byName.get()), 0);
    EXPECT_FALSE(byName->Names().empty());
}

TEST(NSHost, NilSidesAreUnequalWithoutAsking) {
    auto host = NSHost::CreateWithName("localhost");
    // A wrapper around nil: the pointer is valid while the native object is missing, which is a
    // different case from a null NSHost pointer.
    auto ofNil = New<NSHost>(nullptr, false);
    EXPECT_EQ(host->Operator_Compare(static_cast<const NSHost*>(nullptr)), 1);
    EXPECT_EQ(host->Operator_Compare(ofNil.get()), 1);
    EXPECT_EQ(ofNil->Operator_Compare(host.get()), 1);
    // Even the same nil host compared with itself answers 1, so a result of 0 implies that both
    // sides hold a host.
    EXPECT_EQ(ofNil->Operator_Compare(ofNil.get()), 1);
    EXPECT_EQ(ofNil->Operator_Compare(static_cast<const NSHost*>(nullptr)), 1);
    EXPECT_EQ(String(*ofNil), "");
    EXPECT_TRUE(ofNil->Addresses().empty());
    EXPECT_NE(NSHost::CurrentHost(), nullptr);
}

TEST(Ownership, HostWrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({{"NSHost",
                                [] {
                                    // The object from currentHost is not owned by the caller. It
                                    // is retained here and take passes that reference on, so the
                                    // balance check starts from a reference it owns.
                                    return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSHost"), "currentHost"))
                                        .take();
                                },
                                ownership::wrapAs<NSHost>()}});
}

TEST(WrapperFactory, MakesBundleFileHandleAndHostWrappersButNoErrorOrFileWrapperOnes) {
    struct Case {
        objc::Id native;
        const char* className;
    };
    // An NSError has no entry of its own in the factory, so the last case below expects the
    // general Cocoa.NSObject wrapper for it.
    objc::Id error = objc::send<objc::Id>(objc::lookUpClass("NSError"), "errorWithDomain:code:userInfo:",
                                          objc::send<objc::Id>(objc::lookUpClass("NSString"), "string"), objc::NSInteger{1},
                                          objc::Id{nullptr});
    for (const Case& c : {Case{objc::send<objc::Id>(objc::lookUpClass("NSBundle"), "mainBundle"), "Cocoa.NSBundle"},
                          Case{objc::send<objc::Id>(objc::lookUpClass("NSFileHandle"), "fileHandleWithNullDevice"),
                               "Cocoa.NSFileHandle"},
                          Case{objc::send<objc::Id>(objc::lookUpClass("NSHost"), "currentHost"), "Cocoa.NSHost"},
                          Case{error, "Cocoa.NSObject"}}) {
        auto wrapper = Cocoa::NSObjectFromID(c.native, false, false);
        // The class name is streamed because the cases share one loop body, and a failure would
        // otherwise not tell which case it was.
        ASSERT_NE(wrapper, nullptr) << c.className;
        EXPECT_EQ(wrapper->ClassName(), String(c.className));
    }
}
