/*
 * Checks resource values read and set through NSURL against the file system itself, and the
 * building of URLs from a string and a base. The fixture makes one folder with one file, and its
 * helpers build a new URL for every read or write, so an answer cannot come from an earlier URL
 * object. Later tests use no fixture: they cover a web URL, strings with and without a scheme
 * against various bases, and the same rule seen through the HTML reader.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "platform/text/HTMLText.h"
#include "tests/harness/SharedApplication.h"
#include "tests/harness/SpecialFiles.h"
#include "tests/harness/TestFiles.h"

namespace {

// The symbol is a variable holding an object pointer, so dlsym gives the variable's address and
// one more step yields the object. An unknown name throws with the symbol as its message, instead
// of a null key reaching the calls under test.
objc::Id constant(const char* symbol) {
    auto* value = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, symbol));
    if (!value) throw std::runtime_error(symbol);
    return *value;
}

class URLResources : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::string(std::getenv("HOME")) + "/items";
        // mkdir fails if the folder is already there, so each test needs a HOME without an "items"
        // folder.
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        file = folder + "/file.txt";
        // The temporary stream closes at the end of the statement, so all 12 bytes are in the file
        // before a test looks at it.
        std::ofstream(file) << "twelve bytes";
    }

    // The caller gets its own reference, so the URL stays valid for as long as the Owned does.
    objc::Owned url(const std::string& path) {
        objc::Owned text = objc::toNSString(path);
        return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:", text.get()));
    }

    // The answer, the value and the error of one read.
    struct Read {
        // The two objects are borrowed, not owned, so they should be used within the test that
        // read them.
        bool answer;
        objc::Id value, error;
    };
    Read read(const std::string& path, const char* key) {
        objc::Owned target = url(path);
        // Starting from null lets a test tell a value that was never filled in from one that was.
        Read result{false, nullptr, nullptr};
        result.answer = objc::send<objc::BOOL>(target.get(), "getResourceValue:forKey:error:", &result.value,
                                               constant(key), &result.error);
        return result;
    }

    // Callers that expect a refusal pass an error slot; the others leave it null.
    bool set(const std::string& path, objc::Id value, const char* key, objc::Id* error = nullptr) {
        objc::Owned target = url(path);
        return objc::send<objc::BOOL>(target.get(), "setResourceValue:forKey:error:", value, constant(key), error);
    }

    static double seconds(objc::Id date) { return objc::send<double>(date, "timeIntervalSince1970"); }
    static bool flag(objc::Id number) { return objc::send<objc::BOOL>(number, "boolValue"); }

    std::string folder, file;
};

TEST_F(URLResources, KindSizeAndDatesMatchTheFileSystem) {
    EXPECT_TRUE(flag(read(folder, "NSURLIsDirectoryKey").value));
    EXPECT_FALSE(flag(read(file, "NSURLIsDirectoryKey").value));
    EXPECT_TRUE(flag(read(file, "NSURLIsRegularFileKey").value));

    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(objc::send<long long>(read(file, "NSURLFileSizeKey").value, "longLongValue"), info.st_size);
    // The tolerance is needed because a double near 1.7 billion seconds has steps of about 0.24
    // microseconds and cannot hold the nanoseconds exactly.
    double mtime = info.st_mtim.tv_sec + info.st_mtim.tv_nsec / 1e9;
    EXPECT_NEAR(seconds(read(file, "NSURLContentModificationDateKey").value), mtime, 1e-6);
    double atime = info.st_atim.tv_sec + info.st_atim.tv_nsec / 1e9;
    EXPECT_NEAR(seconds(read(file, "NSURLContentAccessDateKey").value), atime, 1e-6);
    EXPECT_EQ(objc::toString(read(file, "NSURLNameKey").value), "file.txt");
    EXPECT_TRUE(objc::send<objc::BOOL>(read(file, "NSURLFileResourceTypeKey").value, "isEqualToString:",
                                       constant("NSURLFileResourceTypeRegular")));
}

// GIO, opened at the first such question, names the item and its kind.
TEST_F(URLResources, TheShownNameAndTheKindComeFromTheDesktopsRecords) {
    EXPECT_EQ(objc::toString(read(file, "NSURLLocalizedNameKey").value), "file.txt");
    EXPECT_EQ(objc::toString(read(file, "NSURLTypeIdentifierKey").value), "text/plain");
    Read description = read(file, "NSURLLocalizedTypeDescriptionKey");
    ASSERT_NE(description.value, nullptr);
    // The wording may depend on the desktop's language and records, so only its presence is
    // checked.
    EXPECT_FALSE(objc::toString(description.value).ToUTF8().empty());
}

TEST_F(URLResources, AKeyWithoutAValueAnswersYesWithNil) {
    // A folder has no file size; that is an answer and not a failure, so the value and the error
    // both stay null.
    Read folderSize = read(folder, "NSURLFileSizeKey");
    EXPECT_TRUE(folderSize.answer);
    EXPECT_EQ(folderSize.value, nullptr);
    EXPECT_EQ(folderSize.error, nullptr);
}

TEST_F(URLResources, AMissingItemAnswersNoWithTheFileError) {
    Read missing = read(folder + "/missing", "NSURLIsDirectoryKey");
    EXPECT_FALSE(missing.answer);
    EXPECT_EQ(missing.value, nullptr);
    ASSERT_NE(missing.error, nullptr);
    EXPECT_EQ(objc::send<objc::NSInteger>(missing.error, "code"), 260);
    // The description has to mention the item, here by the last part of its path.
    EXPECT_NE(objc::toString(objc::send<objc::Id>(missing.error, "localizedDescription")).ToUTF8().find("missing"),
              std::string::npos);
}

TEST_F(URLResources, ValuesForSeveralKeysLeaveOutTheKeysWithoutAValue) {
    objc::Id keys[] = {constant("NSURLIsDirectoryKey"), constant("NSURLFileSizeKey")};
    objc::Id list = objc::send<objc::Id>(objc::lookUpClass("NSArray"), "arrayWithObjects:count:", keys,
                                         objc::NSUInteger{2});
    objc::Owned target = url(folder);
    objc::Id error = nullptr;
    objc::Id values = objc::send<objc::Id>(target.get(), "resourceValuesForKeys:error:", list, &error);
    ASSERT_NE(values, nullptr);
    // Two keys were asked for, but a dictionary cannot hold nil, so the folder's absent size is
    // left out and one entry remains.
    EXPECT_EQ(objc::send<objc::NSUInteger>(values, "count"), 1u);
    EXPECT_TRUE(flag(objc::send<objc::Id>(values, "objectForKey:", keys[0])));
}

TEST_F(URLResources, SettingTheModificationDateChangesTheFile) {
    // The half second checks that the fraction survives: it should arrive as 1000000000 seconds
    // and 500000000 nanoseconds, give or take 1000.
    objc::Id when = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:", 1000000000.5);
    ASSERT_TRUE(set(file, when, "NSURLContentModificationDateKey"));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);
    EXPECT_NEAR(info.st_mtim.tv_nsec, 500000000, 1000);

    objc::Id error = nullptr;
    // A string where a date belongs must be refused with an error, not converted or ignored.
    objc::Owned notADate = objc::toNSString("soon");
    EXPECT_FALSE(set(file, notADate.get(), "NSURLContentModificationDateKey", &error));
    EXPECT_NE(error, nullptr);
}

TEST_F(URLResources, HidingListsTheNameBesideItAndKeepsTheFile) {
    objc::Id yes = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithBool:", objc::BOOL{1});
    objc::Id no = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithBool:", objc::BOOL{0});
    EXPECT_FALSE(flag(read(file, "NSURLIsHiddenKey").value));
    ASSERT_TRUE(set(file, yes, "NSURLIsHiddenKey"));
    EXPECT_TRUE(flag(read(file, "NSURLIsHiddenKey").value));
    // Hiding adds the name on its own line to ".hidden" in the same folder. The file is not
    // renamed, which the access check below confirms.
    EXPECT_EQ(testfiles::read(folder + "/.hidden"), "file.txt\n");
    EXPECT_EQ(access(file.c_str(), F_OK), 0);
    ASSERT_TRUE(set(file, no, "NSURLIsHiddenKey"));
    EXPECT_FALSE(flag(read(file, "NSURLIsHiddenKey").value));
    // Showing the file again takes its line out, which leaves the list empty.
    EXPECT_EQ(testfiles::read(folder + "/.hidden"), "");

    // A leading dot hides an item by its name alone, without an entry in the list. No change to
    // the list could show it, so the request fails with an error.
    std::string dotted = folder + "/.dotted";
    std::ofstream(dotted) << "";
    EXPECT_TRUE(flag(read(dotted, "NSURLIsHiddenKey").value));
    objc::Id error = nullptr;
    EXPECT_FALSE(set(dotted, no, "NSURLIsHiddenKey", &error));
    EXPECT_NE(error, nullptr);
}

// A folder's list of hidden names that is no regular file lists nothing: a FIFO blocked the reading for ever.
TEST_F(URLResources, AHiddenListThatIsNoRegularFileHidesNothingAndAnswersAtOnce) {
    // Set up before the first special file is put in place, and in force until the test ends.
    testfiles::HangAlarm alarm(20);
    for (const auto& special : testfiles::makeSpecialFiles(testfiles::home(), "")) {
        SCOPED_TRACE(special.kind);
        // Removes the link of the previous round and not the file it points to; create_symlink
        // would throw if the name were still taken. In the first round there is nothing to remove.
        std::filesystem::remove(folder + "/.hidden");
        std::filesystem::create_symlink(special.path, folder + "/.hidden");
        EXPECT_FALSE(flag(read(file, "NSURLIsHiddenKey").value));
    }
}

TEST_F(URLResources, AReadOnlyKeyIsIgnoredAndSeveralValuesAreSetTogether) {
    objc::Id yes = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithBool:", objc::BOOL{1});
    // The call answers YES although the key cannot be set, and the read after it shows that the
    // file did not become a folder.
    EXPECT_TRUE(set(file, yes, "NSURLIsDirectoryKey"));
    EXPECT_FALSE(flag(read(file, "NSURLIsDirectoryKey").value));

    objc::Id when = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:", 2000000000.0);
    objc::Id values = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
    // The two values end up in different places, the date in the file's own times and the hidden
    // flag in the folder's list, so both are checked after the single call.
    objc::send(values, "setObject:forKey:", when, constant("NSURLContentAccessDateKey"));
    objc::send(values, "setObject:forKey:", yes, constant("NSURLIsHiddenKey"));
    objc::Owned target = url(file);
    objc::Id error = nullptr;
    ASSERT_TRUE(objc::send<objc::BOOL>(target.get(), "setResourceValues:error:", values, &error));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_atim.tv_sec, 2000000000);
    EXPECT_TRUE(flag(read(file, "NSURLIsHiddenKey").value));
}

TEST(URLResourcesOfOtherSchemes, AnswerNoWithAnError) {
    objc::Owned text = objc::toNSString("http://example.com/");
    objc::Id web = objc::send<objc::Id>(objc::lookUpClass("NSURL"), "URLWithString:", text.get());
    objc::Id value = nullptr, error = nullptr;
    EXPECT_FALSE(objc::send<objc::BOOL>(web, "getResourceValue:forKey:error:", &value,
                                        constant("NSURLIsDirectoryKey"), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(objc::send<objc::NSInteger>(error, "code"), 262);
}

std::string text(objc::Id string) { return objc::toString(string).ToUTF8(); }

objc::Id urlOf(const char* string, objc::Id base) {
    // With a null base the string is read alone, which is how the tests below make their bases.
    objc::Owned native = objc::toNSString(string);
    return objc::send<objc::Id>(objc::lookUpClass("NSURL"), "URLWithString:relativeToURL:", native.get(), base);
}

// GNUstep's own reading compares the string's scheme with the base's, and crashed on a base without one.
TEST(URLFromStringAndBase, AStringWithASchemeNeedsNoBase) {
    objc::AutoreleasePool pool;
    // keepsTheBase tells whether the resulting URL still answers a baseURL, that is, whether the
    // string was read as relative.
    struct Case {
        const char* string;
        const char* base;
        const char* absolute;
        bool keepsTheBase;
    };
    // A string with a scheme of its own comes out unchanged and drops its base. "1a:" begins with
    // a digit, which no scheme may do, so against "/x" it is a relative path and becomes "/1a:".
    for (const Case& c : {Case{"e:", "//", "e:", false}, Case{"o:", "#f", "o:", false},
                          Case{"a.b+c-d:x", "?q", "a.b+c-d:x", false}, Case{"E:/p", "a", "E:/p", false},
                          // no scheme: read against the base, as before
                          Case{"1a:", "/x", "/1a:", true}, Case{"page", "http://h/dir/", "http://h/dir/page", true},
                          // the base's own scheme: relative, as GNUstep reads it
                          Case{"http:x", "http://h/", "http://h/x", true}}) {
        // A null inner URL would hide which case went wrong, so both strings are printed with each
        // check.
        objc::Id url = urlOf(c.string, urlOf(c.base, nullptr));
        ASSERT_NE(url, nullptr) << c.string << " against " << c.base;
        EXPECT_EQ(text(objc::send<objc::Id>(url, "absoluteString")), c.absolute) << c.string << " against " << c.base;
        EXPECT_EQ(objc::send<objc::Id>(url, "baseURL") != nullptr, c.keepsTheBase) << c.string << " against " << c.base;
    }
}

TEST(URLFromStringAndBase, TheHTMLReaderTakesALinkWithASchemeAgainstABaseWithoutOne) {
    testing_support::SharedApplication();  // the reader's fonts come from AppKit
    objc::AutoreleasePool pool;
    static const char kPage[] = "<a href=\"o:\">x</a>";
    // The 1 taken off leaves out the literal's closing NUL, which is not part of the page.
    objc::Id data = objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:",
                                         static_cast<const void*>(kPage), objc::NSUInteger{sizeof kPage - 1});
    // The base "#f" has no scheme, as in the cases above, but here the reader joins it with the
    // link's "o:".
    objc::Owned read(gnustep::ReadHTML(data, urlOf("#f", nullptr), nullptr));
    ASSERT_NE(read.get(), nullptr);
    // Index 0 is the "x" inside the link, the page's only text. The null pointer says that the
    // range of the attribute is not wanted.
    objc::Id link = objc::send<objc::Id>(read.get(), "attribute:atIndex:effectiveRange:", constant("NSLinkAttributeName"),
                                         objc::NSUInteger{0}, static_cast<void*>(nullptr));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(text(objc::send<objc::Id>(link, "absoluteString")), "o:");
}

}  // namespace
