// One folder of names that only the file system tells apart, and what every road from a path to a URL and
// from a URL to a file makes of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/framework/URLPath.h"
#include "tests/harness/TestFiles.h"
#include "tests/wrappers/corefoundation/PathURLRoads.h"

using namespace urlroads;

namespace {

// Names the kernel reads as bytes: a stray byte, the character U+EF80 (which the layer's strings hold a stray
// byte as), a backslash, and canonical equivalents (Unicode's "é" and "e" + U+0301).
const char* const kNames[] = {"x", "sub/x", "sub/deep/keep", "a/b/keep", "\x80", "\xe9", "\xee\xbe\x80", "a\\b",
                              "caf\xc3\xa9", "cafe\xcc\x81", "Resources/r\xc3\xa9.txt", "Resources/re\xcc\x81.txt"};

// The folder, each file holding its own name so that a read tells which file a road reached; "lnk" leads
// into "sub/deep", so that "lnk/.." is "sub" to the kernel.
std::string namesFolder() {
    const std::string folder = testfiles::home() + "/T";
    for (const char* name : kNames) testfiles::write(folder + "/" + name, name);
    EXPECT_EQ(symlink((folder + "/sub/deep").c_str(), (folder + "/lnk").c_str()), 0);
    return folder;
}

std::string contents(Id url) {
    objc::AutoreleasePool pool;
    Id data = objc::send<Id>(objc::lookUpClass("NSData"), "dataWithContentsOfURL:", url);
    if (!data) return "<nil>";
    return std::string(static_cast<const char*>(objc::send<const void*>(data, "bytes")),
                       objc::send<objc::NSUInteger>(data, "length"));
}

std::string text(Id string) { return string ? objc::toUTF8(string) : "<nil>"; }

TEST(NamesFolder, AURLMadeOfAPathKeepsItsDotDotForTheKernel) {
    const std::string folder = namesFolder(), path = folder + "/lnk/../x";
    ASSERT_EQ(testfiles::read(path), "sub/x");
    for (const auto& [road, make] : pathRoads()) {
        SCOPED_TRACE(road);
        objc::Owned url = make(path);
        ASSERT_NE(url.get(), nullptr);
        for (const auto& [decoder, answer] : decoded(url.get())) EXPECT_EQ(answer, path) << decoder;
        EXPECT_EQ(contents(url.get()), "sub/x");
    }
    // A relative path, from the current folder.
    ASSERT_EQ(chdir(testfiles::home().c_str()), 0);
    CoreFoundation::Owned<CFURLRef> relative{
        CFURLCreateWithFileSystemPath(nullptr, cfText("T/lnk/../x").get(), kCFURLPOSIXPathStyle, false)};
    EXPECT_EQ(representation(ns(relative.get()), true), path);
    EXPECT_EQ(contents(ns(relative.get())), "sub/x");
    // The parent of an item is the folder that holds it, not a folder inside it.
    auto parent = New<FolderItem>(String(folder + "/a/b/.."))->Parent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(testfiles::read(parent->Child(String("x"))->Path()), "x");
    EXPECT_FALSE(New<FolderItem>(String("/.."))->Parent());
}

// A byte is escaped as itself in URL text, and "%EE%BE%80" is U+EF80, as every other program reads them.
TEST(NamesFolder, URLTextEscapesEachByteAsItself) {
    const std::string folder = namesFolder(), folderText = "file://" + framework::URLEscapedPath(folder) + "/";
    struct Case {
        const char* name;
        const char* escaped;
    };
    for (const Case& c : {Case{"\x80", "%80"}, Case{"\xe9", "%E9"}, Case{"\xee\xbe\x80", "%EE%BE%80"}, Case{"a\\b", "a%5Cb"}}) {
        SCOPED_TRACE(c.escaped);
        const std::string path = folder + "/" + c.name;
        for (const auto& [road, make] : pathRoads()) {
            objc::Owned url = make(path);
            ASSERT_NE(url.get(), nullptr) << road;
            EXPECT_EQ(text(objc::send<Id>(url.get(), "absoluteString")), folderText + c.escaped) << road;
        }
        CoreFoundation::Owned<CFURLRef> url{CFURLCreateWithString(nullptr, cfText(folderText + c.escaped).get(), nullptr)};
        for (const auto& [decoder, answer] : decoded(ns(url.get()))) EXPECT_EQ(answer, path) << decoder;
        EXPECT_EQ(contents(ns(url.get())), c.name);
    }
}

}  // namespace
