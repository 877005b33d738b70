/*
 * Checks how NSUserDefaults stores and returns URLs, and when it reports a value as forced. A test
 * writes with one accessor and often reads with another, which shows the stored form as well as
 * the round trip. They all share the process-wide standard defaults, so each test uses a key of
 * its own to stay independent of the others.
 */
#include <gtest/gtest.h>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace {

objc::Id defaults() { return objc::send<objc::Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults"); }

// The caller does not own the returned URL. Only the temporary string is released here.
objc::Id urlFrom(const char* text) {
    objc::Owned string = objc::toNSString(text);
    return objc::send<objc::Id>(objc::lookUpClass("NSURL"), "URLWithString:", string.get());
}

TEST(UserDefaultsAdditions, URLsRoundTripAndFileURLsAreKeptAsPaths) {
    objc::Owned key = objc::toNSString("place");
    // The first text carries an escaped space: a file URL is kept as a path, so reading it back
    // has to restore the %20.
    for (const char* text : {"file:///tmp/some%20file", "https://example.com/a?b=c"}) {
        objc::send(defaults(), "setURL:forKey:", urlFrom(text), key.get());
        objc::Id back = objc::send<objc::Id>(defaults(), "URLForKey:", key.get());
        // Stops the test before a null URL is asked for its text.
        ASSERT_NE(back, nullptr) << text;
        EXPECT_EQ(objc::toString(objc::send<objc::Id>(back, "absoluteString")).ToUTF8(), text);
    }
    objc::send(defaults(), "setURL:forKey:", urlFrom("file:///tmp/x"), key.get());
    // Reading the raw string reveals the stored form: the path alone, without the file scheme.
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(defaults(), "stringForKey:", key.get())).ToUTF8(), "/tmp/x");

    // Storing a null URL removes the entry, leaving nothing under the key.
    objc::send(defaults(), "setURL:forKey:", nullptr, key.get());
    EXPECT_EQ(objc::send<objc::Id>(defaults(), "objectForKey:", key.get()), nullptr);
}

TEST(UserDefaultsAdditions, AStoredPathReadsAsAFileURLAndOtherValuesAsNil) {
    objc::Owned key = objc::toNSString("stored"), path = objc::toNSString("/var/tmp");
    // Written as an ordinary string, not through setURL:forKey:, so the read has to recognise a
    // path that some other code stored.
    objc::send(defaults(), "setObject:forKey:", path.get(), key.get());
    objc::Id url = objc::send<objc::Id>(defaults(), "URLForKey:", key.get());
    EXPECT_TRUE(objc::send<objc::BOOL>(url, "isFileURL"));
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(url, "path")).ToUTF8(), "/var/tmp");

    // Replaces the path under the same key. A number cannot be read as a URL, so the result is
    // nil, just as for a key that was never set.
    objc::send(defaults(), "setInteger:forKey:", objc::NSInteger{3}, key.get());
    EXPECT_EQ(objc::send<objc::Id>(defaults(), "URLForKey:", key.get()), nullptr);
    objc::Owned unknown = objc::toNSString("never set");
    EXPECT_EQ(objc::send<objc::Id>(defaults(), "URLForKey:", unknown.get()), nullptr);
}

TEST(UserDefaultsAdditions, OnlyACommandLineValueIsForced) {
    objc::Owned key = objc::toNSString("forced"), value = objc::toNSString("v");
    objc::send(defaults(), "setObject:forKey:", value.get(), key.get());
    // A value in the ordinary defaults is not forced. This is checked before the same key enters
    // the argument domain, which would change the answer.
    EXPECT_FALSE(objc::send<objc::BOOL>(defaults(), "objectIsForcedForKey:", key.get()));

    objc::Owned argumentDomain = objc::toNSString("NSArgumentDomain");
    objc::Id arguments = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
    objc::send(arguments, "setObject:forKey:", value.get(), key.get());
    // Setting a volatile domain whose name is already in use raises an exception, so the existing
    // one is removed first. The replacement holds just this key and stays for the rest of the
    // process.
    objc::send(defaults(), "removeVolatileDomainForName:", argumentDomain.get());
    objc::send(defaults(), "setVolatileDomain:forName:", arguments, argumentDomain.get());
    EXPECT_TRUE(objc::send<objc::BOOL>(defaults(), "objectIsForcedForKey:", key.get()));
}

}  // namespace
