/*
 * Reads and writes file attributes through NSURL wrappers and compares the answers with what is on
 * disk. The fixture makes a folder and a small file under HOME, and its tests build a new URL for
 * nearly every call, so state such as LastError stays with one wrapper. Reading a single value
 * reports failure by raising, while reading several returns null and leaves the error in
 * LastError. One test outside the fixture swaps in a native class that refuses without giving an
 * error, and others cover old system versions and calls that raise on this platform.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/framework/FolderItem.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/ObjCException.h"
#include "platform/framework/System.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "wrappers/cocoa/bundles/NSException.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/LibraryExceptions.h"

using framework::New;
using framework::Ref;
using framework::String;

namespace {

class URLResourceValues : public ::testing::Test {
protected:
    // HOME must be set and must not yet contain an items folder: mkdir fails on an existing one,
    // and the assertion then stops the test before its body runs.
    void SetUp() override {
        folder = std::string(std::getenv("HOME")) + "/items";
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        file = folder + "/file.txt";
        // The temporary stream closes at the end of this statement, so all 12 bytes are in the
        // file before a test asks for its size.
        std::ofstream(file) << "twelve bytes";
    }
    static Ref<Cocoa::NSURL> url(const std::string& path) { return New<Cocoa::NSURL>(String("file://" + path)); }

    std::string folder, file;
};

TEST_F(URLResourceValues, IsDirectoryTellsAFolderFromAFile) {
    EXPECT_TRUE(url(folder)->IsDirectory());
    EXPECT_FALSE(url(file)->IsDirectory());
}

// A Linux name may hold any bytes; the item is read through the name's own bytes all the same.
TEST_F(URLResourceValues, AnItemWhoseNameIsNoUTF8AnswersItsValues) {
    // Neither name is valid UTF-8: 0xEF and 0xE9 announce continuation bytes but are followed by
    // plain letters, and 0xE0 ends its name with nothing after it.
    for (const std::string name : {"na\xEFve", "d\xE9j\xE0"}) {
        std::ofstream(folder + "/" + name) << "five!";
        auto named = New<Cocoa::NSURL>(New<framework::FolderItem>(String(folder + "/" + name)));
        EXPECT_EQ(named->Path().ToUTF8(), folder + "/" + name);
        // The cast gives null both for an absent value and for one that is not a number, so the
        // assertion below covers the two cases before size is used.
        auto size = std::dynamic_pointer_cast<Cocoa::NSNumber>(named->ResourceValuePtr("NSURLFileSizeKey"));
        ASSERT_NE(size, nullptr) << name;
        EXPECT_EQ(size->Int32Value(), 5);
        auto shown = named->ResourceValuePtr("NSURLNameKey");
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_EQ(objc::toString(shown->id()).ToUTF8(), name);
        EXPECT_NE(named->ResourceValuePtr("NSURLContentModificationDateKey"), nullptr) << name;
        EXPECT_FALSE(named->IsDirectory()) << name;
        auto values = named->ResourceValues(std::vector<String>{"NSURLIsRegularFileKey", "NSURLPathKey"});
        ASSERT_NE(values, nullptr) << name;
        EXPECT_EQ(values->Count(), 2) << name;
        EXPECT_TRUE(named->IsReachable()) << name;
    }
}

TEST_F(URLResourceValues, SizeAndDatesMatchStat) {
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    auto size = std::dynamic_pointer_cast<Cocoa::NSNumber>(url(file)->ResourceValuePtr("NSURLFileSizeKey"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->Int32Value(), info.st_size);
    auto modified = url(file)->ResourceValuePtr("NSURLContentModificationDateKey");
    ASSERT_NE(modified, nullptr);
    // The expected time joins whole seconds and nanoseconds: 1500000000 s and 250000000 ns would
    // give 1500000000.25. A double cannot hold every nanosecond at this size, hence the tolerance
    // of a microsecond.
    EXPECT_NEAR(objc::send<double>(modified->id(), "timeIntervalSince1970"),
                info.st_mtim.tv_sec + info.st_mtim.tv_nsec / 1e9, 1e-6);
    EXPECT_EQ(url(folder)->ResourceValuePtr("NSURLFileSizeKey"), nullptr);  // no value, no exception
}

TEST_F(URLResourceValues, APlatformErrorIsRaisedWithItsCodeAndText) {
    try {
        url(folder + "/missing")->ResourceValuePtr("NSURLIsDirectoryKey");
        // Reached only if nothing was raised; without it a call that returned normally would let
        // the test pass.
        FAIL() << "no exception";
    } catch (const Cocoa::NSException& raised) {
        EXPECT_EQ(raised.ErrorNumber, 260);
        EXPECT_EQ(raised.Domain, "NSCocoaErrorDomain");
        EXPECT_NE(raised.Message.ToUTF8().find("missing"), std::string::npos);
    }
}

// Implements getResourceValue:forKey:error: as a plain refusal: it returns 0 and sets both the
// value and the error to nil, which leaves the caller no error object to build an exception from.
objc::BOOL refuseSilently(objc::Id, objc::Sel, objc::Id* value, objc::Id, objc::Id* error) {
    *value = nullptr;
    *error = nullptr;
    return 0;
}

TEST(URLResourceValuesWithoutError, ARefusalWithoutAnErrorRaisesAClearException) {
    // The static runs the builder once per process. Objective-C class names are unique in a
    // process, so registering the same name again, as in a repeated run, would not work.
    static objc::ClassRef silent = [] {
        objc::ClassBuilder builder(objc::lookUpClass("NSObject"), "CorvaneSilentURL");
        // The type string has to match refuseSilently: an unsigned char result, then self, the
        // selector, a pointer to an object, an object and another pointer to an object, at offsets
        // 0, 8, 16, 24 and 32 of 40 bytes.
        builder.AddMethod(objc::selector("getResourceValue:forKey:error:"),
                          objc::function_cast<objc::Imp>(&refuseSilently), "C40@0:8^@16@24^@32");
        return builder.Register();
    }();
    auto wrapper = New<Cocoa::NSURL>(objc::send<objc::Id>(silent, "new"), true);
    try {
        wrapper->ResourceValuePtr("NSURLIsDirectoryKey");
        FAIL() << "no exception";
    } catch (const Cocoa::NSException& raised) {
        // With no native error to quote, the message must at least name the key that was asked
        // for.
        EXPECT_NE(raised.Message.ToUTF8().find("NSURLIsDirectoryKey"), std::string::npos);
    }
}

TEST_F(URLResourceValues, SettingOneValueChangesTheFileAndANilValueIsRefused) {
    auto when = New<Cocoa::NSDate>(objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:",
                                                        1500000000.0), false);
    EXPECT_TRUE(url(file)->ResourceValue("NSURLContentModificationDateKey", when));
    // The new date is read back with stat and not through the wrapper, so a value merely
    // remembered by a URL object could not satisfy the check.
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 1500000000);
    EXPECT_THROW(url(file)->ResourceValue("NSURLContentModificationDateKey", nullptr), framework::NilObjectException);
}

TEST_F(URLResourceValues, SeveralValuesAndTheirErrorsGoThroughLastError) {
    auto values = url(file)->ResourceValues(std::vector<String>{"NSURLIsDirectoryKey", "NSURLNameKey"});
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->Count(), 2);
    EXPECT_THROW(url(file)->ResourceValues(std::nullopt), framework::NilObjectException);

    auto missing = url(folder + "/missing");
    // Unlike the single-value read, this one returns null for a missing file and raises nothing,
    // so the reason has to be fetched from LastError on the same wrapper.
    EXPECT_EQ(missing->ResourceValues(std::vector<String>{"NSURLNameKey"}), nullptr);
    ASSERT_NE(missing->LastError(), nullptr);
    missing->ResourceValues(values);  // fails again, silently but for LastError
    EXPECT_NE(missing->LastError(), nullptr);
}

TEST_F(URLResourceValues, OlderSystemsRaiseBadSystemFirst) {
    // The emulated version outlives this test. The expectations below do not end the test when
    // they fail, so the last line still runs and 10.5.8 does not leak into later tests.
    framework::System::SetEmulatedVersionForTesting(10, 5, 8);
    EXPECT_THROW(url(file)->ResourceValuePtr("NSURLNameKey"), BadSystemException);
    // The nil value would raise NilObjectException on a newer system; getting BadSystemException
    // instead shows that the version is checked before the arguments.
    EXPECT_THROW(url(file)->ResourceValue("NSURLNameKey", nullptr), BadSystemException);
    framework::System::SetEmulatedVersionForTesting(10, 10, 0);
}

TEST_F(URLResourceValues, BookmarksAndSecurityScopeAreAbsentOnThisPlatform) {
    Ref<CoreFoundation::CFError> error;
    EXPECT_THROW(url(file)->BookmarkData(0, std::vector<String>{}, nullptr), framework::ObjCException);
    EXPECT_THROW(Cocoa::NSURL::CreateWithBookmark(nullptr, 0, nullptr, false, error), framework::ObjCException);
    EXPECT_THROW(url(file)->StartAccessingSecurityScopedResource(), framework::ObjCException);
}

}  // namespace
