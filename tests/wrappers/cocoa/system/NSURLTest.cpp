/*
 * Exercises the NSURL wrapper from parsing text to deriving new URLs and probing files. Factories
 * answer unusable input with null, whereas a constructor still yields an object, which may wrap
 * nothing, or raises for a null file item. Derived URLs come back as separate wrappers and leave
 * the receiver as it was. Several tests create files below HOME first, because the outcome depends
 * on what is on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/ObjCException.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"

using Cocoa::NSURL;
using framework::FolderItem;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// HOME has to be set, since a std::string cannot be built from the null pointer that getenv
// returns for an unset variable.
std::string home() { return std::getenv("HOME"); }

TEST(NSURL, TextThatIsNoURLWrapsNothingAndCreatesNothing) {
    NSURL url(String("not a url"));
    // A constructor cannot return null, so a failed parse shows as a wrapper that compares equal
    // to null. The factories below return null itself.
    EXPECT_EQ(url.Operator_Compare(nullptr), 0);
    EXPECT_EQ(url.Item(), nullptr);
    EXPECT_EQ(NSURL::CreateWithString("not a url"), nullptr);
    EXPECT_EQ(NSURL::Create("not a url", nullptr), nullptr);
}

TEST(NSURL, ComponentsOfAFullURL) {
    auto url = NSURL::CreateWithString("http://user:secret@h:8080/a/b.txt;p?q=1#frag");
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->Scheme(), "http");
    EXPECT_EQ(url->User(), "user");
    EXPECT_EQ(url->Password(), "secret");
    EXPECT_EQ(url->Host(), "h");
    EXPECT_EQ(url->Port(), 8080);
    EXPECT_EQ(url->Path(), "/a/b.txt");
    EXPECT_EQ(url->LastPathComponent(), "b.txt");
    EXPECT_EQ(url->PathExtension(), "txt");
    EXPECT_EQ(url->pathExtension()->StringValue(), "txt");
    // The text after the semicolon is split from the path, which is why Path above ends at b.txt
    // and not at b.txt;p.
    EXPECT_EQ(url->ParameterString(), "p");
    EXPECT_EQ(url->Query(), "q=1");
    EXPECT_EQ(url->Fragment(), "frag");
    EXPECT_EQ(NSURL::CreateWithString("http://h:8080/x")->Port(), 8080);
    // A URL without a port answers 0, the same value the next test expects for a port that is out
    // of range.
    EXPECT_EQ(NSURL::CreateWithString("http://h/x")->Port(), 0);
    EXPECT_EQ(NSURL::CreateWithString("http://h/x")->Fragment(), "");
}

// A port beyond 65535 is no port: never the low bits of its number, nor the largest port.
TEST(NSURL, APortThatDoesNotFitIsNoPort) {
    // Cutting to 16 bits would turn 65616 into 80, because 65616 - 65536 = 80; 4294967297 and
    // 18446744073709551617 are 2^32 + 1 and 2^64 + 1 and would wrap to 1. Digits after a colon in
    // the user part or inside an IPv6 host must not be taken for the port, and leading zeros do
    // not count, so 0080 is 80.
    const std::pair<const char*, int32_t> cases[] = {
        {"http://h:65616/x", 0}, {"http://h:4294967297", 0}, {"http://h:18446744073709551617", 0},
        {"http://h:12345678901234567890123/x", 0}, {"http://u:1@h:65536/?q", 0}, {"http://[::1]:65537/", 0},
        {"http://h:65535/x", 65535}, {"http://u:99999@h:21/", 21}, {"http://[::1]:0080/", 80}};
    for (const auto& [text, port] : cases) {
        auto url = NSURL::CreateWithString(text);
        ASSERT_NE(url, nullptr) << text;
        EXPECT_EQ(url->Port(), port) << text;
    }
}

TEST(NSURL, PathComponentsOfAFileURL) {
    EXPECT_EQ(NSURL::CreateWithString("file:///x/y.txt")->PathComponents(), (std::vector<String>{"/", "x", "y.txt"}));
    // A mailto URL has no hierarchical path, so the list is empty; a file URL's list starts with
    // the root slash as its own entry.
    EXPECT_TRUE(NSURL::CreateWithString("mailto:someone")->PathComponents().empty());
}

TEST(NSURL, TheTextConversionsAgree) {
    auto url = NSURL::CreateWithString("http://h/a%20b?x=1");
    String text = *url;
    EXPECT_EQ(text, "http://h/a%20b?x=1");
    EXPECT_EQ(url->VariantValue().StringValue(), text);
    EXPECT_EQ(url->absoluteString(), text);
    // Copy initialisation compiles only while the String constructor is not explicit, so this line
    // also guards the implicit conversion.
    NSURL assigned = String("http://h/a%20b?x=1");
    EXPECT_TRUE(assigned.IsEqual(url->id()));
    EXPECT_NE(assigned.Operator_Compare(url.get()), 0);  // equal URLs, distinct objects
}

TEST(NSURL, FileURLsKnowWhetherTheyAreFolders) {
    // Both items exist before their URLs are made. The folder's URL must end in a slash and the
    // file's must not, although neither path passed in has one.
    std::filesystem::create_directories(home() + "/dir");
    std::ofstream(home() + "/dir/f.txt") << "x";
    auto folder = NSURL::CreateWithFile(New<FolderItem>(home() + "/dir"));
    auto file = NSURL::CreateWithFile(New<FolderItem>(home() + "/dir/f.txt"));
    EXPECT_EQ(folder->absoluteString().ToUTF8().back(), '/');
    EXPECT_NE(file->absoluteString().ToUTF8().back(), '/');
    EXPECT_TRUE(file->IsFile());
    EXPECT_EQ(file->Item()->NativePath(), home() + "/dir/f.txt");
    // A null item gives null from the factory but an exception from the constructor, which has no
    // null to return.
    EXPECT_EQ(NSURL::CreateWithFile(nullptr), nullptr);
    EXPECT_THROW(NSURL(Ref<FolderItem>()), framework::NilObjectException);
    NSURL fromItem(New<FolderItem>(home() + "/dir/f.txt"));
    EXPECT_EQ(fromItem.Path(), home() + "/dir/f.txt");
}

TEST(NSURL, DerivedURLsAreNewWrappersAndLeaveTheReceiverAlone) {
    auto url = NSURL::CreateWithString("file:///a/b.txt");
    EXPECT_EQ(url->AppendComponent("c")->Path(), "/a/b.txt/c");
    // The extension is added after the existing one, so b.txt becomes b.txt.gz; DeleteExtension
    // removes only the last one.
    EXPECT_EQ(url->AppendExtension("gz")->Path(), "/a/b.txt.gz");
    EXPECT_EQ(url->DeleteExtension()->Path(), "/a/b");
    EXPECT_EQ(url->DeleteLastComponent()->Path(), "/a");
    EXPECT_EQ(url->BaseURL(), nullptr);
    // Each call returns a wrapper of its own, so the two references differ even though the URL is
    // the same.
    EXPECT_NE(url->absoluteURL(), url->absoluteURL());
    EXPECT_EQ(url->Path(), "/a/b.txt");

    auto base = NSURL::CreateWithString("http://h/dir/");
    auto relative = NSURL::Create("page.html", base);
    EXPECT_EQ(relative->absoluteString(), "http://h/dir/page.html");
    EXPECT_EQ(relative->RelativeString(), "page.html");
    EXPECT_TRUE(relative->BaseURL()->IsEqual(base->id()));
    NSURL allocated(String("page.html"), base);
    EXPECT_EQ(allocated.absoluteString(), "http://h/dir/page.html");
    NSURL parts(String("http"), String("h"), String("/p"));
    EXPECT_EQ(parts.absoluteString(), "http://h/p");
}

// Run under the leak checker: the platform raises while it derives these, after allocating the new URL.
TEST(NSURL, AURLWithNothingToDeriveFromGivesNilOrRaisesAndLeavesNothingBehind) {
    auto base = NSURL::CreateWithString("x:/");
    // Four ways to reach a URL with an empty path: with a base, without one, with only a host, and
    // with only a query. Each derivation must return null, and an exception from any of them would
    // fail the test.
    for (const Ref<NSURL>& pathless : {NSURL::Create("file:", base), NSURL::CreateWithString("file:"),
                                       NSURL::CreateWithString("file://h"), NSURL::CreateWithString("file:?q")}) {
        ASSERT_NE(pathless, nullptr);
        std::string text = pathless->absoluteString().ToUTF8();
        EXPECT_EQ(pathless->DeleteLastComponent(), nullptr) << text;
        EXPECT_EQ(pathless->DeleteExtension(), nullptr) << text;
        EXPECT_EQ(pathless->AppendComponent("c"), nullptr) << text;
        EXPECT_EQ(pathless->AppendComponent("c", true), nullptr) << text;
        EXPECT_EQ(pathless->AppendExtension("gz"), nullptr) << text;
        EXPECT_EQ(pathless->ResolveSymlinks(), nullptr) << text;
        EXPECT_EQ(pathless->StandardizedPathURL(), nullptr) << text;
    }
    // A host the platform cannot read: its own exception, before anything is made.
    auto badHost = NSURL::CreateWithString("e://[::1]?&%");
    ASSERT_NE(badHost, nullptr);
    EXPECT_THROW(badHost->DeleteLastComponent(), framework::ObjCException);
    EXPECT_THROW(badHost->DeleteExtension(), framework::ObjCException);
    EXPECT_THROW(badHost->AppendComponent("c"), framework::ObjCException);
    EXPECT_THROW(badHost->AppendComponent("c", false), framework::ObjCException);
    EXPECT_THROW(badHost->AppendExtension("gz"), framework::ObjCException);
    // Standardizing is the exception for this URL: it does not raise and gives the text back
    // unchanged.
    EXPECT_EQ(badHost->StandardizedPathURL()->absoluteString(), "e://[::1]?&%");
}

// A backslash is a character of a name when a file URL's path is standardized, and a dot file keeps its
// name when the extension is taken away.
TEST(NSURL, PathsKeepBackslashesAndDotFiles) {
    const std::string folder = home() + "/folder";
    std::filesystem::create_directory(folder);
    // %5C decodes to a backslash. In the third case a\\host is a single component, so the ..
    // removes it whole and leaves /t/b; if backslashes separated components, only host would go
    // and /t/a/b would remain. Path also drops the final slash, which absoluteString keeps, as the
    // check after the loop shows.
    const std::pair<std::string, std::string> standardized[] = {
        {"file:///t/a%5Cb", "/t/a\\b"}, {"file://" + folder + "/%5C", folder + "/\\"},
        {"file:///t/./a%5C%5Chost/../b/", "/t/b"}, {"file:///t/x/../y", "/t/y"}};
    for (const auto& [text, path] : standardized) {
        auto url = NSURL::CreateWithString(String(text));
        ASSERT_NE(url, nullptr) << text;
        EXPECT_EQ(url->StandardizedPathURL()->Path(), path) << text;
    }
    EXPECT_EQ(NSURL::CreateWithString("file:///t/dir/")->StandardizedPathURL()->absoluteString(), "file:///t/dir/");

    // A leading dot starts a name and not an extension, so .bashrc and .. stay as they are, while
    // a.b becomes a.
    const std::pair<std::string, std::string> withoutExtension[] = {
        {"file:///h/u/.bashrc", "/h/u/.bashrc"}, {"file:///h/u/..", "/h/u/.."}, {"file:///h/u/.bashrc/", "/h/u/.bashrc"},
        {"file:///h/u/a.b", "/h/u/a"}, {"http://h/a%5Cb/.x", "/a\\b/.x"}};
    for (const auto& [text, path] : withoutExtension)
        EXPECT_EQ(NSURL::CreateWithString(String(text))->DeleteExtension()->Path(), path) << text;
}

// A string with a scheme needs no base: against a base without one it is read alone.
TEST(NSURL, AStringWithASchemeAgainstABaseWithoutOneIsTheAbsoluteURL) {
    // Two slashes alone parse as a URL with no scheme, which makes this a usable base that has no
    // scheme to lend.
    auto base = NSURL::CreateWithString("//");
    ASSERT_NE(base, nullptr);
    auto made = NSURL::Create("e:", base);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->absoluteString(), "e:");
    EXPECT_EQ(made->BaseURL(), nullptr);
    NSURL constructed(String("e:x"), base);
    EXPECT_EQ(constructed.absoluteString(), "e:x");
}

TEST(NSURL, AnUnreachableResourceKeepsItsErrorUntilTheNextOne) {
    auto missing = NSURL::CreateWithFile(New<FolderItem>(home() + "/missing"));
    EXPECT_FALSE(missing->IsReachable());
    ASSERT_NE(missing->LastError(), nullptr);
    auto first = missing->LastError();
    // Creating the file makes the same wrapper's next check succeed, with no new URL needed.
    std::ofstream(home() + "/missing") << "now here";
    EXPECT_TRUE(missing->IsReachable());
    // Success does not clear the earlier error, so callers must go by the result of IsReachable
    // and not by whether LastError is null.
    EXPECT_EQ(missing->LastError(), first);
}

}  // namespace
