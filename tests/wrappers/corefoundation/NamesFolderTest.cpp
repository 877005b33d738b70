// One folder of names that only the file system or only the literal text tells apart, and what every road
// from a path to a URL, a URL to a file, and one string to another makes of them.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/PathText.h"
#include "platform/framework/URLPath.h"
#include "tests/harness/TestFiles.h"
#include "tests/wrappers/corefoundation/PathURLRoads.h"
#include "wrappers/cocoa/strings/NSString.h"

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

Id autoreleased(const std::u16string& units) { return objc::send<Id>(objc::newNSString(units).take(), "autorelease"); }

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

// Equal strings hold the same units, on every class of the cluster, and hash alike.
TEST(NamesFolder, EqualStringsHoldTheSameUnits) {
    objc::AutoreleasePool pool;
    using Maker = std::function<Id(const std::u16string&)>;
    const Id constant = *static_cast<Id*>(dlsym(RTLD_DEFAULT, "NSDefaultRunLoopMode"));
    auto bytesString = [](const std::u16string& units, objc::NSUInteger encoding) -> Id {
        std::string bytes;
        for (char16_t unit : units) {
            if (unit > 0x7F && encoding == 1) return nullptr;
            bytes += static_cast<char>(unit);
        }
        return objc::send<Id>(objc::lookUpClass("NSString"), "stringWithCString:encoding:", bytes.c_str(), encoding);
    };
    const std::vector<std::pair<const char*, Maker>> makers = {
        {"units", [](const std::u16string& units) { return autoreleased(units); }},
        {"UTF-8", [](const std::u16string& units) {
             return objc::send<Id>(objc::lookUpClass("NSString"), "stringWithUTF8String:", objc::utf8OfCharacters(units).c_str());
         }},
        {"ASCII", [&](const std::u16string& units) { return bytesString(units, 1); }},
        {"mutable", [](const std::u16string& units) {
             return objc::send<Id>(objc::lookUpClass("NSMutableString"), "stringWithString:", autoreleased(units));
         }},
        {"substring", [](const std::u16string& units) {
             return objc::send<Id>(autoreleased(u"\u00e9-" + units), "substringFromIndex:", objc::NSUInteger{2});
         }},
        {"constant", [&](const std::u16string& units) { return units == objc::charactersOf(constant) ? constant : nullptr; }},
    };
    // Canonical equivalents from Unicode's normalization examples, and a text that a constant holds.
    const std::u16string texts[] = {u"caf\u00e9", u"cafe\u0301", u"\u00c5", u"A\u030a", u"\u212b", u"\u1e9b\u0323",
                                    u"\u017f\u0323\u0307", u"NSDefaultRunLoopMode", u"NSDefaultRunLoopModf"};
    for (const auto& [leftName, makeLeft] : makers) {
        for (const auto& [rightName, makeRight] : makers) {
            for (const std::u16string& left : texts) {
                for (const std::u16string& right : texts) {
                    Id a = makeLeft(left), b = makeRight(right);
                    if (!a || !b) continue;
                    SCOPED_TRACE(std::string(leftName) + " " + objc::utf8OfCharacters(left) + " / " + rightName + " " +
                                 objc::utf8OfCharacters(right) + " (" + object_getClassName(a) + ", " + object_getClassName(b) + ")");
                    const bool same = left == right;
                    EXPECT_EQ(objc::send<objc::BOOL>(a, "isEqualToString:", b) & 1, same);
                    EXPECT_EQ(objc::send<objc::BOOL>(a, "isEqual:", b) & 1, same);
                    if (same) {
                        EXPECT_EQ(objc::send<objc::NSUInteger>(a, "hash"), objc::send<objc::NSUInteger>(b, "hash"));
                    }
                }
            }
        }
    }
}

// Two names that are canonically equivalent are two files: every lookup by name finds its own.
TEST(NamesFolder, EquivalentNamesAreTwoFiles) {
    objc::AutoreleasePool pool;
    const std::string folder = namesFolder();
    const std::string nfc = "caf\xc3\xa9", nfd = "cafe\xcc\x81";
    EXPECT_FALSE(Cocoa::NSString(String(nfc)).IsEqual(framework::New<Cocoa::NSString>(String(nfd))));
    Id listing = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSFileManager"), "defaultManager"),
                                "contentsOfDirectoryAtPath:error:", autoreleased(objc::charactersOfUTF8(folder)), Id{nullptr});
    Id bundle = objc::send<Id>(objc::lookUpClass("NSBundle"), "bundleWithPath:", autoreleased(objc::charactersOfUTF8(folder)));
    for (const std::string& name : {nfc, nfd}) {
        SCOPED_TRACE(name);
        Id string = autoreleased(objc::charactersOfUTF8(name));
        auto at = objc::send<objc::NSUInteger>(listing, "indexOfObject:", string);
        ASSERT_LT(at, objc::send<objc::NSUInteger>(listing, "count"));
        EXPECT_EQ(text(objc::send<Id>(listing, "objectAtIndex:", at)), name);
        Id dictionary = objc::send<Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", string, string);
        EXPECT_EQ(objc::send<Id>(dictionary, "objectForKey:", autoreleased(objc::charactersOfUTF8(name == nfc ? nfd : nfc))), nullptr);
        const std::string resource = name == nfc ? "r\xc3\xa9" : "re\xcc\x81";
        Id url = objc::send<Id>(bundle, "URLForResource:withExtension:", autoreleased(objc::charactersOfUTF8(resource)),
                                autoreleased(u"txt"));
        EXPECT_EQ(contents(url), "Resources/" + resource + ".txt");
    }
}

// A URL's extension follows the one rule of the layer's paths: a name whose dots all lead it has none.
TEST(NamesFolder, AURLsExtensionIsItsPathsExtension) {
    for (const char* url : {"file:///..e", "file:///d/.bashrc", "file:///d/a.b", "file:///d/x.tar.gz", "file:///d/a.b/",
                            "file:///d/%80.%E9", "http://h.example/a.b?q.c"}) {
        SCOPED_TRACE(url);
        Cocoa::NSURL native{String(url)};
        const std::string path = gnustep::DecodedPath(native.id(), true);
        EXPECT_EQ(native.PathExtension().ToUTF8(), framework::PathText::Extension(path));
        EXPECT_EQ(native.PathExtension().ToUTF8(), Cocoa::NSString(String(path)).pathExtension()->StringValue().ToUTF8());
    }
}

}  // namespace
