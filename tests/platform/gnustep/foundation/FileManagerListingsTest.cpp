/*
 * Checks that the file manager's listing calls agree with one another when file names hold
 * arbitrary bytes. Each road in a table turns one folder into a vector of Listed items, pairing a
 * name with what Foundation reads back through it, so one sorted comparison catches a lost,
 * doubled, misspelled or misdirected name. The second test takes the URL listing alone through
 * hidden items, a missing folder and a web URL. Both build their files under the harness's home
 * folder and use the autoreleased objects inside a pool.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "tests/harness/TestFiles.h"

namespace {

constexpr objc::NSUInteger kSkipsHiddenFiles = 1 << 2;

objc::Id manager() { return objc::send<objc::Id>(objc::lookUpClass("NSFileManager"), "defaultManager"); }

// take() gives up the Owned's reference and autorelease hands it to the current pool, so callers
// need a pool in place and must not keep the string past its end.
objc::Id string(const std::string& bytes) {
    return objc::send<objc::Id>(objc::toNSString(bytes).take(), "autorelease");
}

// The vector holds plain pointers without retaining them, so the items last only as long as the
// array or the pool that keeps them.
std::vector<objc::Id> elements(objc::Id array) {
    std::vector<objc::Id> all;
    for (objc::NSUInteger i = 0, n = objc::send<objc::NSUInteger>(array, "count"); i < n; ++i)
        all.push_back(objc::send<objc::Id>(array, "objectAtIndex:", i));
    return all;
}

// What Foundation reads at the path it is handed: the file's bytes, "folder" for a folder, "none" when it
// reaches nothing.
std::string readThrough(objc::Id data, objc::Id path) {
    // The length is passed explicitly because contents here are the names themselves, arbitrary
    // bytes that must come back unchanged.
    if (data)
        return std::string(static_cast<const char*>(objc::send<const void*>(data, "bytes")),
                           objc::send<objc::NSUInteger>(data, "length"));
    objc::BOOL folder = 0;
    // A folder yields no data, so this second question separates it from a path that reaches
    // nothing. Only the lowest bit of each BOOL is looked at.
    return (objc::send<objc::BOOL>(manager(), "fileExistsAtPath:isDirectory:", path, &folder) & 1) && (folder & 1)
               ? "folder"
               : "none";
}

// One listed item: its text read back as bytes by the layer (a name as the listing spells it, relative to
// the folder) and what Foundation reaches through it.
struct Listed {
    std::string name, reached;
    // Ordering by name alone is enough to line up two listings, while the defaulted equality also
    // compares what was reached.
    bool operator<(const Listed& other) const { return name < other.name; }
    bool operator==(const Listed& other) const = default;
};

void PrintTo(const Listed& listed, std::ostream* out) {
    *out << testing::PrintToString(listed.name) << " reaching " << testing::PrintToString(listed.reached);
}

// The two halves check opposite directions: the name shows how the listing decoded the bytes, and
// the read shows whether the decoded text leads back to the same bytes on disk. The relative text
// may hold slashes when it comes from a deep road.
Listed throughPath(objc::Id folder, objc::Id relative) {
    objc::Id path = objc::send<objc::Id>(folder, "stringByAppendingPathComponent:", relative);
    return {objc::toUTF8(relative),
            readThrough(objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithContentsOfFile:", path), path)};
}

// A way of listing a folder, reduced to one signature so that the test can run them all in one
// loop; deep picks which expected list applies.
struct Road {
    const char* name;
    bool deep;  // lists the items of subfolders too
    std::function<std::vector<Listed>(objc::Id folder)> list;
};

std::vector<Listed> namesThroughPaths(objc::Id folder, objc::Id names) {
    std::vector<Listed> listed;
    for (objc::Id name : elements(names)) listed.push_back(throughPath(folder, name));
    return listed;
}

std::vector<Road> roads(const std::string& folderBytes) {
    return {
        {"contentsOfDirectoryAtPath:error:", false,
         [](objc::Id folder) {
             objc::Id error = nullptr;
             return namesThroughPaths(
                 folder, objc::send<objc::Id>(manager(), "contentsOfDirectoryAtPath:error:", folder, &error));
         }},
        {"subpathsAtPath:", true,
         [](objc::Id folder) {
             return namesThroughPaths(folder, objc::send<objc::Id>(manager(), "subpathsAtPath:", folder));
         }},
        {"subpathsOfDirectoryAtPath:error:", true,
         [](objc::Id folder) {
             objc::Id error = nullptr;
             return namesThroughPaths(
                 folder, objc::send<objc::Id>(manager(), "subpathsOfDirectoryAtPath:error:", folder, &error));
         }},
        {"enumeratorAtPath:", true,
         [](objc::Id folder) {
             std::vector<Listed> listed;
             objc::Id enumerator = objc::send<objc::Id>(manager(), "enumeratorAtPath:", folder);
             // The enumerator hands out paths relative to the folder, and nil ends the walk.
             while (objc::Id next = objc::send<objc::Id>(enumerator, "nextObject"))
                 listed.push_back(throughPath(folder, next));
             return listed;
         }},
        {"contentsOfDirectoryAtURL:…", false,
         [folderBytes](objc::Id folder) {
             std::vector<Listed> listed;
             objc::Id url = objc::send<objc::Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:", folder),
                      error = nullptr;
             for (objc::Id item : elements(objc::send<objc::Id>(
                      manager(), "contentsOfDirectoryAtURL:includingPropertiesForKeys:options:error:", url,
                      objc::Id{nullptr}, objc::NSUInteger{0}, &error))) {
                 std::string path = gnustep::FilePath(item);
                 // This road answers absolute URLs, so the folder and its slash are cut off to
                 // match the other roads. With the folder "/h/names", 8 bytes long,
                 // "/h/names/plain" gives substr(9), "plain". An item elsewhere keeps its whole
                 // path behind a mark, which makes the comparison fail and shows where it pointed.
                 bool inside = path.starts_with(folderBytes + "/");
                 listed.push_back(
                     {inside ? path.substr(folderBytes.size() + 1) : "outside: " + path,
                      readThrough(objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithContentsOfURL:", item),
                                  objc::send<objc::Id>(item, "path"))});
             }
             return listed;
         }},
    };
}

// A folder holding names of any bytes, a name made of the UTF-8 of a character that stands for a stray byte
// beside the file of that byte among them: every listing road names each item once, by the layer's decoding
// of its bytes, and each listed name reaches its own file, whatever the current folder.
TEST(FileManagerListings, EveryRoadListsEachNameOfAnyBytesAndReachesItsOwnFile) {
    const std::string folder = testfiles::home() + "/names";
    // Names that a careless decoding would merge stand together: a three-byte sequence beside a
    // single stray byte, twice, and the same word ending in one byte or in two.
    const std::vector<std::string> names = {"\xee\xbe\x80", "\x80",         "\xee\xbf\xbf", "\xff", "caf\xe9",
                                            "caf\xc3\xa9",  "\xed\xa0\x80", "plain",        ".dot"};
    // The stray byte sits in the subfolder's name as well, so a deep road has to carry both parts
    // through one joined path.
    const std::string inner = "sub\x80/\xee\xbe\x80";
    std::vector<Listed> top, deep;
    for (const std::string& name : names) {
        testfiles::write(folder + "/" + name, name);
        // Each file contains its own name, so a name that opens a neighbour's file shows up as a
        // wrong reached text.
        top.push_back({name, name});
    }
    testfiles::write(folder + "/" + inner, inner);
    top.push_back({"sub\x80", "folder"});
    // The deep list is the top list plus the one file inside the subfolder; the subfolder itself
    // is listed in both.
    deep = top;
    deep.push_back({inner, inner});
    std::sort(top.begin(), top.end());
    std::sort(deep.begin(), deep.end());
    // Moving away from the folder means a bare listed name, opened without its folder, would not
    // find its file by luck.
    ASSERT_EQ(chdir("/"), 0);

    for (const Road& road : roads(folder)) {
        SCOPED_TRACE(road.name);
        // The pool is drained after each road; the Listed items own their strings and do not
        // depend on it.
        objc::AutoreleasePool pool;
        std::vector<Listed> listed = road.list(string(folder));
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, road.deep ? deep : top);
    }

    objc::AutoreleasePool pool;
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        // The same names go through the file manager's own decoding, without a listing. The byte
        // count is passed, and the result must equal the layer's decoding character for character.
        objc::Id decoded = objc::send<objc::Id>(manager(), "stringWithFileSystemRepresentation:length:", name.data(),
                                                static_cast<objc::NSUInteger>(name.size()));
        EXPECT_EQ(objc::charactersOf(decoded), objc::charactersOfUTF8(name));
        EXPECT_EQ(throughPath(string(folder), decoded), (Listed{name, name}));
        objc::Id path = objc::send<objc::Id>(string(folder), "stringByAppendingPathComponent:", decoded);
        // Given the whole path, the display name must be just the last part, decoded in the same
        // way.
        EXPECT_EQ(objc::charactersOf(objc::send<objc::Id>(manager(), "displayNameAtPath:", path)),
                  objc::charactersOfUTF8(name));
    }
}

// The URL listing leaves hidden items out when asked, answers a missing folder with nil and an error, and
// refuses a URL of another scheme.
TEST(FileManagerListings, TheURLListingSkipsHiddenItemsAndReportsFailures) {
    const std::string folder = testfiles::home() + "/listed";
    testfiles::write(folder + "/.dot", "");
    testfiles::write(folder + "/shown", "");
    objc::AutoreleasePool pool;
    auto list = [](objc::Id url, objc::NSUInteger options, objc::Id* error) {
        return objc::send<objc::Id>(manager(),
                                    "contentsOfDirectoryAtURL:includingPropertiesForKeys:options:error:", url,
                                    objc::Id{nullptr}, options, error);
    };
    auto fileURL = [](const std::string& path) {
        return objc::send<objc::Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:", string(path));
    };
    objc::Id error = nullptr;
    std::vector<objc::Id> shown = elements(list(fileURL(folder), kSkipsHiddenFiles, &error));
    // This stops the test before shown[0] is read from an empty vector.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(gnustep::FilePath(shown[0]), folder + "/shown");
    EXPECT_EQ(list(fileURL(folder + "/missing"), 0, &error), nullptr);
    EXPECT_NE(error, nullptr);
    // Cleared so that the error left by the missing folder cannot satisfy the check for the web
    // URL.
    error = nullptr;
    objc::Id web = objc::send<objc::Id>(objc::lookUpClass("NSURL"), "URLWithString:", string("https://example.com/"));
    EXPECT_EQ(list(web, 0, &error), nullptr);
    EXPECT_NE(error, nullptr);
}

}  // namespace
