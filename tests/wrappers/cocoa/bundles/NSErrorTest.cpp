/*
 * Checks how the error wrappers turn native errors into framework values: domain, code, texts and
 * the conversion to MacOSError. Most errors are made through the wrapper, with their information
 * from oneEntry where a text is needed, and are read back through the getters. Information an
 * error lacks reads as an empty text or null, and a null error gives zero and empty texts.
 */
#include <gtest/gtest.h>

#include "tests/harness/WrapperOwnership.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/bundles/NSError.h"
#include "wrappers/cocoa/bundles/NSException.h"
#include "wrappers/cocoa/collections/NSDictionary.h"

using Cocoa::NSError;
using framework::New;
using framework::String;

// A dictionary of one entry, through the non-variadic initialiser.
framework::Ref<Cocoa::NSDictionary> oneEntry(const String& key, const String& value) {
    objc::Owned nativeKey = objc::toNSString(key), nativeValue = objc::toNSString(value);
    // The selector takes the object before the key, the reverse of this function's parameters. The
    // dictionary keeps its own hold on the value, so both Owned locals may release theirs on
    // return.
    return New<Cocoa::NSDictionary>(objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:",
                                                         nativeValue.get(), nativeKey.get()),
                                    false);
}

TEST(NSError, ConvertsToMacOSErrorWithTheTrimmedDomainAndDescriptionJoined) {
    // GNUstep's description of an error is its localized description.
    struct Case {
        const char* domain;
        const char* description;
        const char* expected;
    };
    // Both parts are trimmed first, and ": " is put between them only if both still hold text. A
    // domain of two spaces thus leaves just "Broken thing", and a description of a space and a tab
    // counts as empty.
    for (const Case& c : {Case{" my.domain ", " Broken thing ", "my.domain: Broken thing"},
                          Case{"  ", "Broken thing", "Broken thing"}, Case{"my.domain", "", "my.domain"},
                          Case{"", " \t", ""}}) {
        SCOPED_TRACE(c.expected);
        auto error = New<NSError>(c.domain, -7, oneEntry(NSError::NSLocalizedDescriptionKey(), c.description));
        MacOSError converted = error->Operator_ConvertMacOSError();
        // The code is carried over with its sign.
        EXPECT_EQ(converted.ErrorNumber, -7);
        EXPECT_EQ(converted.Message, String(c.expected));
    }
}

TEST(NSError, EveryKeyAndDomainGetterAnswersAName) {
    using Getter = String (*)();
    // The getters share one signature, so a list of function pointers can run them all. Just the
    // Mach domain is compared with an exact text below; for the others it is enough that the
    // answer is not empty.
    for (Getter getter : {&NSError::NSErrorFailingURLStringKey, &NSError::NSFilePathErrorKey, &NSError::NSHelpAnchorErrorKey,
                          &NSError::NSLocalizedDescriptionKey, &NSError::NSLocalizedFailureReasonErrorKey,
                          &NSError::NSLocalizedRecoveryOptionsErrorKey, &NSError::NSLocalizedRecoverySuggestionErrorKey,
                          &NSError::NSMachErrorDomain, &NSError::NSOSStatusErrorDomain, &NSError::NSPOSIXErrorDomain,
                          &NSError::NSRecoveryAttempterErrorKey, &NSError::NSStringEncodingErrorKey,
                          &NSError::NSUnderlyingErrorKey, &NSError::NSURLErrorFailingURLErrorKey,
                          &NSError::NSURLErrorFailingURLPeerTrustErrorKey, &NSError::NSURLErrorFailingURLStringErrorKey,
                          &NSError::NSURLErrorKey})
        EXPECT_GT(getter().LenB(), 0u);
    EXPECT_EQ(NSError::NSMachErrorDomain(), "NSMachErrorDomain");
}

TEST(NSError, ReadsWhatTheErrorWasMadeWith) {
    auto made = NSError::Create("org.example", 42, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Domain(), "org.example");
    EXPECT_EQ(made->Code(), 42);
    // An error made without information may answer null or an empty dictionary; both count as 0
    // here.
    EXPECT_EQ(made->UserInfo() ? made->UserInfo()->Count() : 0, 0);
    EXPECT_EQ(made->HelpAnchor(), "");
    EXPECT_EQ(made->LocalizedRecoveryOptions(), nullptr);
    EXPECT_EQ(made->RecoveryAttempter(), nullptr);
    // A dictionary wrapper made without arguments has to be accepted just as the null above.
    auto ofNil = New<NSError>("org.example", 1, New<Cocoa::NSDictionary>());
    EXPECT_EQ(ofNil->Code(), 1);
}

TEST(NSError, HelpAnchorComesFromTheErrorsInformation) {
    auto error = New<NSError>("org.example", 3, oneEntry(NSError::NSHelpAnchorErrorKey(), "anchor-7"));
    EXPECT_EQ(error->HelpAnchor(), "anchor-7");
}

TEST(NSException, OfNilHoldsZeroAndEmptyTexts) {
    Cocoa::NSException exception(nullptr);
    EXPECT_EQ(exception.ErrorNumber, 0);
    EXPECT_EQ(exception.Message, "");
    EXPECT_EQ(exception.Domain, "");
}

TEST(Ownership, ErrorWrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({{"NSError",
                                [] {
                                    // errorWithDomain:code:userInfo: gives an object the caller
                                    // does not own, so it is retained before take hands the
                                    // reference out. The code and the null are given the native
                                    // parameter types, as a plain 1 would be an int.
                                    objc::Owned domain = objc::toNSString("d");
                                    return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSError"),
                                                                               "errorWithDomain:code:userInfo:", domain.get(),
                                                                               objc::NSInteger{1}, objc::Id{nullptr}))
                                        .take();
                                },
                                ownership::wrapAs<NSError>()}});
}
