// The roads from a path to a URL and back, and what each decoding road answers for one URL text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "tests/harness/TestFiles.h"
#include "tests/wrappers/corefoundation/PathURLRoads.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/corefoundation/CFURL.h"

using framework::FolderItem;
using framework::New;
using framework::Ref;
using framework::String;
using objc::Id;
using namespace urlroads;

namespace {

Id fileWrapperOf(Id url) {
    Id allocated = objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc");
    Id error = nullptr;
    return objc::send<Id>(allocated, "initWithURL:options:error:", url, objc::NSUInteger{0}, &error);
}

bool writesTo(Id url, objc::NSUInteger options) {
    static const char kNew[] = "NEW";
    Id data = objc::send<Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", static_cast<const void*>(kNew),
                             objc::NSUInteger{3});
    objc::Owned wrapper(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc"),
                                       "initRegularFileWithContents:", data));
    Id error = nullptr;
    return objc::send<objc::BOOL>(wrapper.get(), "writeToURL:options:originalContentsURL:error:", url, options,
                                  Id{nullptr}, &error) & 1;
}

// A NUL is no character of a file name: a URL text holding one, escaped or not, names no file on any road,
// and never the file named by the text before it.
TEST(PathURLRoads, ANULNamesNoFileOnAnyRoad) {
    objc::AutoreleasePool pool;
    const std::string folder = testfiles::home() + "/D", secret = folder + "/secret";
    testfiles::write(secret, "secret");
    const std::string nul("\0", 1);
    auto text = [](const std::string& bytes) { return objc::toNSString(String(bytes)); };
    auto owned = [](const void* url) { return objc::Owned(objc::as_id(url)); };
    Id folderURL = objc::send<Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:isDirectory:", text(folder).get(), objc::BOOL{1});
    const std::vector<std::pair<std::string, std::function<objc::Owned()>>> roads = {
        {"CFURLCreateWithString", [&] {
             return owned(CFURLCreateWithString(nullptr, cfText("file://" + secret + nul + ".png").get(), nullptr));
         }},
        {"CFURLCreateWithString, escaped", [&] {
             return owned(CFURLCreateWithString(nullptr, cfText("file://" + secret + "%00.png").get(), nullptr));
         }},
        {"CFURLCreateWithString against a base", [&] {
             return owned(CFURLCreateWithString(nullptr, cfText("secret" + nul + ".png").get(), cf(folderURL)));
         }},
        {"Cocoa.NSURL(text)", [&] { return objc::retained(Cocoa::NSURL(String("file://" + secret + nul + ".png")).id()); }},
        {"Cocoa.NSURL(text, base)", [&] {
             auto base = New<Cocoa::NSURL>(folderURL, false);
             return objc::retained(Cocoa::NSURL(String("secret" + nul), base).id());
         }},
        {"Cocoa.NSURL(scheme, host, path)",
         [&] { return objc::retained(Cocoa::NSURL(String("file"), String(""), String(secret + nul + ".png")).id()); }},
        {"fileURLWithPath:", [&] {
             return objc::retained(objc::send<Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:", text(secret + nul + ".png").get()));
         }},
        {"URLByAppendingPathComponent:", [&] {
             return objc::retained(objc::send<Id>(folderURL, "URLByAppendingPathComponent:", text("secret" + nul + ".png").get()));
         }},
        {"CFURLCreateCopyAppendingPathComponent", [&] {
             return owned(CFURLCreateCopyAppendingPathComponent(nullptr, cf(folderURL), cfText("secret" + nul + ".png").get(), false));
         }},
        {"CFURLCreateFromFileSystemRepresentation", [&] {
             std::string bytes = secret + nul + ".png";
             return owned(CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                                                  static_cast<CFIndex>(bytes.size()), false));
         }},
    };
    for (const auto& [road, make] : roads) {
        SCOPED_TRACE(road);
        objc::Owned url = make();
        if (!url.get()) continue;  // refused as no URL at all
        for (const auto& [decoder, answer] : decoded(url.get()))
            EXPECT_TRUE(answer == "<none>" || answer.empty()) << decoder << " answers " << answer;
        EXPECT_EQ(representation(url.get(), false), "<none>");
        objc::Owned read(fileWrapperOf(url.get()));
        EXPECT_EQ(read.get(), nullptr);
        EXPECT_FALSE(writesTo(url.get(), 0));
        EXPECT_FALSE(writesTo(url.get(), 1));
        EXPECT_EQ(testfiles::read(secret), "secret");
    }
}

// Each road's URL reads back as the path it was made of, byte for byte, on every decoding road.
void expectRoundTrip(const std::string& path) {
    for (const auto& [road, make] : pathRoads()) {
        objc::AutoreleasePool pool;
        objc::Owned held = make(path);
        Id url = held.get();
        ASSERT_NE(url, nullptr) << road << " of " << testing::PrintToString(path);
        for (const auto& [decoder, answer] : decoded(url))
            EXPECT_EQ(answer, path) << road << " read by " << decoder << " as " << objc::toUTF8(objc::send<Id>(url, "absoluteString"));
    }
}

TEST(PathURLRoads, ANameWithURLDelimitersOrStandInCharactersReadsBackAsItself) {
    for (const char* name : {"Why?.pdf", "a;b", "x#y", "100%", "%41", "a?b;c#d%e", "\xee\xbe\x80", "\xee\xbf\xbf-\xef\xbf\xbd",
                             "caf\xe9", "\xee\xbe\x80\x80", "sp ace+plus", "back\\slash", "\xf0\x9f\x98\x80"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(name)));
        expectRoundTrip("/d/" + std::string(name));
    }
}

// Random names of every byte but "/" and NUL, drawn often from the URL delimiters and the stand-in range.
TEST(PathURLRoads, RandomNamesReadBackAsThemselves) {
    std::mt19937 random(65);
    const std::vector<std::string> pieces = {"?", ";", "#", "%", "%2F", "\xee\xbe\x80", "\xee\xbf\xbf", "\xee\xbf\xa9"};
    for (int round = 0; round < 60; ++round) {
        std::string name;
        for (int length = 1 + static_cast<int>(random() % 12); length > 0; --length) {
            if (random() % 3 == 0) {
                name += pieces[random() % pieces.size()];
            } else {
                char byte = static_cast<char>(1 + random() % 255);
                name += byte == '/' ? 'x' : byte;
            }
        }
        if (name == "." || name == "..") continue;
        SCOPED_TRACE(testing::PrintToString(name));
        expectRoundTrip("/d/" + name);
    }
}

// The platform's representation functions answer the path of a URL of any scheme; the file roads keep it
// to file URLs. A file URL whose path has no authority names the path as it is written.
TEST(PathURLRoads, EveryDecodingRoadGivesOneAnswerForAURLText) {
    std::string cwd = testfiles::home();
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    testfiles::write(cwd + "/docs/notes.txt", "notes");
    struct Case {
        const char* url;
        const char* path;        // the representation functions' answer
        const char* filePath;    // the file roads' answer
    };
    for (const Case& c : {Case{"http://user:pw@host.example:8080/dir/file.txt;par?q=1%20a&b=%2F#frag", "/dir/file.txt", ""},
                          Case{"ftp://host/a%20b/c", "/a b/c", ""},
                          Case{"file:docs/notes.txt", "docs/notes.txt", "docs/notes.txt"},
                          Case{"file:/abs/notes.txt", "/abs/notes.txt", "/abs/notes.txt"}}) {
        SCOPED_TRACE(c.url);
        objc::AutoreleasePool pool;
        CoreFoundation::CFURL url{String(c.url)};
        ASSERT_NE(url.Reference(), nullptr);
        Id native = ns(url.Reference());
        EXPECT_EQ(representation(native, true), c.path);
        EXPECT_EQ(representation(native, false), c.path);
        EXPECT_EQ(copiedPath(native), c.path);
        EXPECT_EQ(url.Path(true).ToUTF8(), c.path);
        EXPECT_EQ(Cocoa::NSURL(native, false).Path().ToUTF8(), c.path);
        EXPECT_EQ(gnustep::FilePath(native), c.filePath);
        // The item of a file URL whose folder is there.
        if (*c.filePath && *c.filePath != '/') {
            EXPECT_EQ(itemPath(url.Item()), cwd + "/" + c.filePath);
        }
        if (!*c.filePath) {
            EXPECT_EQ(itemPath(url.Item()), "<none>");
        }
    }
}

// A backslash is part of a Linux name, not a separator.
TEST(PathURLRoads, TheLastComponentKeepsABackslash) {
    CoreFoundation::Owned<CFURLRef> url{CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const uint8_t*>("/d/dir/back\\slash"), 17, false)};
    CoreFoundation::Owned<CFStringRef> last{CFURLCopyLastPathComponent(url.get())};
    EXPECT_EQ(objc::toUTF8(ns(last.get())), "back\\slash");
    EXPECT_EQ(Cocoa::NSURL(ns(url.get()), false).LastPathComponent().ToUTF8(), "back\\slash");
    // The string's path methods take it as part of the name too.
    const Cocoa::NSString path(String("/d/dir/back\\slash"));
    EXPECT_EQ(path.LastPathComponent().ToUTF8(), "back\\slash");
    EXPECT_EQ(Cocoa::NSString(String("/d")).AppendPathComponent(String("a\\b")).ToUTF8(), "/d/a\\b");
    EXPECT_EQ(path.PathComponents().size(), 4u);
}

// A path that begins with "~" is relative as any other not beginning with "/": an office program's lock file
// "~$report.docx" is in the current folder, not in the root.
TEST(PathURLRoads, ATildeRootsNoRelativePath) {
    std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    ASSERT_TRUE(folder);
    for (const std::string path : {"~", "~/x", "~$report.docx", "a/x"}) {
        CoreFoundation::Owned<CFURLRef> url{
            CFURLCreateWithFileSystemPath(nullptr, cfText(path).get(), kCFURLPOSIXPathStyle, false)};
        ASSERT_TRUE(url.get()) << path;
        EXPECT_EQ(representation(ns(url.get()), true), std::string(folder.get()) + "/" + path);
        CoreFoundation::Owned<CFURLRef> absolute{CFURLCopyAbsoluteURL(url.get())};
        EXPECT_EQ(copiedPath(ns(absolute.get())), std::string(folder.get()) + "/" + path);
    }
}

}  // namespace
