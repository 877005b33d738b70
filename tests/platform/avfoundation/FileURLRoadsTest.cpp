// Every road from a URL to a local file, against one table of URLs. It lives with the media tests because
// their program links every layer: Core Foundation, Foundation, AppKit, media assets and speech.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "tests/harness/RedPixelsPNG.h"
#include "tests/harness/TestFiles.h"
#include "wrappers/cocoa/system/NSURL.h"

namespace {

using objc::Id;

const std::string kPicture = testfiles::bytesOfHex(testfiles::kRedPixelsPNG);

struct Case {
    std::string url;
    bool againstFolder;  // read relative to the folder's URL
    const char* reaches;  // the name in the folder the URL names; nullptr where it names no file
};

// An absolute row gets a null base and is read on its own; a relative row takes scheme and folder
// from the base.
Id nativeURL(const Case& c, const std::string& folderURL) {
    objc::Owned text = objc::toNSString(c.url);
    objc::Owned baseText = objc::toNSString(folderURL);
    Id base = c.againstFolder ? objc::send<Id>(objc::lookUpClass("NSURL"), "URLWithString:", baseText.get()) : nullptr;
    return objc::send<Id>(objc::lookUpClass("NSURL"), "URLWithString:relativeToURL:", text.get(), base);
}

// Only the pointer's type changes, as NSURL and CFURL are bridged. No reference is taken, so the
// result must not be released.
CFURLRef cf(Id url) { return static_cast<CFURLRef>(static_cast<const void*>(url)); }

std::string fileSystemPath(Id url, bool resolveAgainstBase) {
    uint8_t buffer[4096];
    return CFURLGetFileSystemRepresentation(cf(url), resolveAgainstBase, buffer, sizeof buffer)
               ? std::string(reinterpret_cast<const char*>(buffer))
               : "<none>";
}

long long resourceSize(Id url) {
    CFTypeRef size = nullptr;
    // A call can succeed and still leave no value, so both are tested. The answer -1 cannot be
    // mistaken for the size of an empty file.
    if (!CFURLCopyResourcePropertyForKey(cf(url), kCFURLFileSizeKey, &size, nullptr) || !size) return -1;
    long long value = objc::send<long long>(static_cast<Id>(const_cast<void*>(size)), "longLongValue");
    // The Copy function hands over a reference, which is given back only after the number has been
    // read.
    CFRelease(size);
    return value;
}

// The path a bookmark of the URL resolves to.
std::string bookmarkedPath(Id url) {
    CoreFoundation::Owned<CFDataRef> bookmark{CFURLCreateBookmarkData(nullptr, cf(url), 0, nullptr, nullptr, nullptr)};
    if (!bookmark.get()) return "<none>";
    // The second half of a round trip: the URL comes back from the bookmark data alone, so a path
    // cut short in either half shows in the result.
    CoreFoundation::Owned<CFURLRef> resolved{
        CFURLCreateByResolvingBookmarkData(nullptr, bookmark.get(), 0, nullptr, nullptr, nullptr, nullptr)};
    return resolved.get() ? fileSystemPath(static_cast<Id>(const_cast<void*>(static_cast<const void*>(resolved.get()))), true)
                          : "<none>";
}

std::string wrappedBytes(Id url) {
    Id allocated = objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc");
    Id error = nullptr;
    // The init method uses up the reference from alloc and returns the one to keep, possibly nil,
    // so its result is owned and not the allocated object.
    objc::Owned wrapper(objc::send<Id>(allocated, "initWithURL:options:error:", url, objc::NSUInteger{0}, &error));
    // A wrapper for a folder counts as no file, so a road that ends at a folder is not taken for a
    // success.
    if (!wrapper.get() || !(objc::send<objc::BOOL>(wrapper.get(), "isRegularFile") & 1)) return "<none>";
    Id data = objc::send<Id>(wrapper.get(), "regularFileContents");
    // The length is passed along because picture data holds zero bytes, at which a plain C string
    // would end.
    return std::string(static_cast<const char*>(objc::send<const void*>(data, "bytes")),
                       objc::send<objc::NSUInteger>(data, "length"));
}

std::string providedBytes(Id url) {
    CoreFoundation::Owned<CGDataProviderRef> provider{CGDataProviderCreateWithURL(cf(url))};
    // No provider means that the URL could not be opened. Otherwise the bytes are copied into the
    // string before the two owned objects are released.
    if (!provider.get()) return "<none>";
    CoreFoundation::Owned<CFDataRef> data{CGDataProviderCopyData(provider.get())};
    return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), static_cast<std::size_t>(CFDataGetLength(data.get())));
}

bool reachable(Id url) {
    Id error = nullptr;
    return objc::send<objc::BOOL>(url, "checkResourceIsReachableAndReturnError:", &error) & 1;
}

bool readsAPicture(Id url) {
    Id reps = objc::send<Id>(objc::lookUpClass("NSImageRep"), "imageRepsWithContentsOfURL:", url);
    // Nil and an empty array both mean that no picture was read.
    return reps && objc::send<objc::NSUInteger>(reps, "count") > 0;
}

bool readsADocument(Id url) {
    Id allocated = objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc");
    Id error = nullptr;
    objc::Owned read(objc::send<Id>(allocated, "initWithURL:options:documentAttributes:error:", url, Id{nullptr},
                                    static_cast<Id*>(nullptr), &error));
    return read.get() != nullptr;
}

bool makesABundle(Id url) {
    CoreFoundation::Owned<CFBundleRef> bundle{CFBundleCreate(nullptr, cf(url))};
    return bundle.get() != nullptr;
}

// Speech to a URL writes a sound file there, so this must not be given a URL whose file is still
// needed. Only whether it starts matters, and it is stopped at once either way.
bool speaksTo(Id url) {
    objc::Owned synthesizer(objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSSpeechSynthesizer"), "alloc"), "init"));
    objc::Owned text = objc::toNSString("Hello");
    bool started = objc::send<objc::BOOL>(synthesizer.get(), "startSpeakingString:toURL:", text.get(), url) & 1;
    objc::send(synthesizer.get(), "stopSpeaking");
    return started;
}

// The item each URL must reach, or none: a file name never holds a NUL, and another scheme names no local
// file. Each NUL row has a file planted at the path before its NUL, which no road may answer for.
TEST(FileURLRoads, EveryRoadReachesTheFileTheURLNamesOrNone) {
    objc::AutoreleasePool pool;
    const std::string folder = testfiles::home() + "/roads";
    const std::string at = "file://" + folder;
    std::filesystem::create_directories(folder + "/x");
    std::filesystem::create_directories(folder + "/bund");
    // The file's own name follows the picture's bytes, so the contents tell which file a road has
    // read. The byte E9 alone is not valid UTF-8, which tests that a name is carried as bytes.
    for (const char* name : {"secret", "sub", "x/a", "plain.png", "lat\xE9.png"})
        testfiles::write(folder + "/" + name, kPicture + name);

    // For example, "secret%00.png" decodes to "secret", a NUL and ".png". Cut at the NUL it would
    // name the planted file "secret", and a road that did so would be caught. In
    // "x/a%00/../../secret" the dots would fold the NUL away and leave "secret", yet the row must
    // still reach nothing.
    for (const Case& c : {Case{at + "/secret%00.png", false, nullptr}, Case{at + "/secret%00", false, nullptr},
                          Case{"file://localhost" + folder + "/secret%00.png", false, nullptr},
                          Case{"file:" + folder + "/secret%00.png", false, nullptr},
                          Case{at + "/secret%00.png?q=1#f", false, nullptr},
                          Case{"secret%00.png", true, nullptr}, Case{"sub%00zz/inner.png", true, nullptr},
                          Case{"x/a%00/../../secret", true, nullptr}, Case{at + "/bund%00le/", false, nullptr},
                          Case{"spoken%00.aiff", true, nullptr},
                          Case{"http://127.0.0.1:9" + folder + "/plain.png", false, nullptr},
                          Case{"x-other://" + folder + "/plain.png", false, nullptr},
                          Case{at + "/plain.png", false, "plain.png"},
                          Case{"file://localhost" + folder + "/plain.png", false, "plain.png"},
                          Case{"file:" + folder + "/plain.png", false, "plain.png"},
                          Case{at + "/plain.png?q=1#f", false, "plain.png"}, Case{"plain.png", true, "plain.png"},
                          Case{at + "/lat%E9.png", false, "lat\xE9.png"}, Case{"lat%E9.png", true, "lat\xE9.png"}}) {
        SCOPED_TRACE(c.url);
        // The closing slash matters for the relative rows: without it "plain.png" would replace
        // "roads" in the path instead of being added below it.
        Id url = nativeURL(c, at + "/");
        ASSERT_NE(url, nullptr);
        // Tells the two kinds of row that reach nothing apart: file URLs with a NUL, and URLs of
        // another scheme.
        bool file = objc::send<objc::BOOL>(url, "isFileURL") & 1;
        const std::string path = c.reaches ? folder + "/" + c.reaches : "<none>";
        const std::string bytes = c.reaches ? testfiles::read(path) : "<none>";
        // The representation functions read the path of a URL of any scheme (both other schemes here name
        // "plain.png"); the roads that reach a file keep to file URLs.
        const std::string represented = file ? path : folder + "/plain.png";
        EXPECT_EQ(fileSystemPath(url, true), represented);
        // An unresolved relative URL gives only its own name; an absolute one gives the same path
        // as before.
        EXPECT_EQ(fileSystemPath(url, false), c.reaches && c.againstFolder ? c.reaches : represented);
        EXPECT_EQ(resourceSize(url), c.reaches ? static_cast<long long>(bytes.size()) : -1);
        EXPECT_EQ(bookmarkedPath(url), path);
        EXPECT_EQ(wrappedBytes(url), bytes);
        EXPECT_EQ(providedBytes(url), bytes);
        EXPECT_EQ(reachable(url), c.reaches != nullptr);
        EXPECT_EQ(readsAPicture(url), c.reaches != nullptr);
        EXPECT_EQ(makesABundle(url), false);
        EXPECT_EQ(Cocoa::NSURL(objc::retained(url).take(), true).Path().ToUTF8(), file && !c.reaches ? "" : represented);
        if (!c.reaches && file) {
            EXPECT_FALSE(readsADocument(url));
        }
        // Kept to rows that reach no file, because speaking would write over the planted picture.
        if (!c.reaches) {
            EXPECT_FALSE(speaksTo(url));
        }
        // Looked at after each row: "spoken%00.aiff" cut at its NUL would have left a sound file
        // of this name.
        EXPECT_FALSE(testfiles::exists(folder + "/spoken"));
    }
    // A folder of the right name still makes a bundle, on the same road.
    objc::Owned text = objc::toNSString(at + "/bund/");
    EXPECT_TRUE(makesABundle(objc::send<Id>(objc::lookUpClass("NSURL"), "URLWithString:", text.get())));
}

}  // namespace
