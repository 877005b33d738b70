/*
 * Checks that Foundation refuses a path with a NUL inside it instead of acting on the part before
 * the NUL. A table of roads wraps file calls as functions that answer whether they succeeded. For
 * each road the test rebuilds a small folder, takes a snapshot of it, runs the road with the cut
 * path and expects a failure, an unchanged snapshot and an unchanged working folder. The file
 * "victim" lies exactly where the cut path would lead, so a call that stops at the NUL betrays
 * itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/TestFiles.h"

namespace {

using objc::Id;

// The first two are NSData writing options; the last is a string encoding and is not meant to be
// combined with them.
constexpr objc::NSUInteger kAtomic = 1, kWithoutOverwriting = 2, kUTF8 = 4;

Id manager() { return objc::send<Id>(objc::lookUpClass("NSFileManager"), "defaultManager"); }
// The std::string carries its own length, which lets the NUL and the bytes after it reach the
// NSString.
Id string(const std::string& bytes) { return objc::send<Id>(objc::toNSString(bytes).take(), "autorelease"); }
Id fileURL(const std::string& path) {
    return objc::send<Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:", string(path));
}
// This text differs from the contents of "victim" and "other", so a write that gets through
// changes the snapshot.
Id text() { return objc::send<Id>(objc::toNSString("NEW").take(), "autorelease"); }
Id bytes() { return objc::send<Id>(text(), "dataUsingEncoding:", kUTF8); }
bool yes(objc::BOOL answer) { return answer & 1; }

// Every item in the folder, by name, with what it is: a file's contents and mode, a link's target, "folder".
std::vector<std::string> contentsOf(const std::string& folder) {
    // Only the folder's own level is walked, and the result is sorted because a directory iterator
    // promises no order.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat info {};
        // lstat looks at a link itself, so a link is listed with its target even when the target
        // does not exist.
        lstat(entry.path().c_str(), &info);
        std::string name = entry.path().filename();
        // The mode of a file is printed in decimal: "victim" with its contents and mode 0644
        // becomes "victim=victim 420".
        if (S_ISLNK(info.st_mode)) name += " -> " + std::filesystem::read_symlink(entry.path()).string();
        else if (S_ISDIR(info.st_mode)) name += "/";
        else name += "=" + testfiles::read(entry.path()) + " " + std::to_string(info.st_mode & 07777);
        found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// One road a path takes into the file system; it answers whether it succeeded (YES, an object, a path).
// `cut` is the folder's path with a NUL and more after it: cut at the NUL it names "victim", a file
// beside the road's other items.
struct Road {
    const char* name;
    // True means the road got through, which the test counts as a failure. Roads that need a
    // second, well-formed path build it from folder.
    std::function<bool(const std::string& folder, const std::string& cut)> run;
    bool makesAnItem = false;  // the victim is taken away first: the road would make an item at its name
};

std::vector<Road> roads() {
    // Gives the call an error slot that starts empty and lives just as long as the call. Only the
    // answer is passed on; what the error says is not examined.
    const auto withError = [](auto send) {
        Id error = nullptr;
        return send(&error);
    };
    return {
        {"fileExistsAtPath:", [](auto&, auto& cut) { return yes(objc::send<objc::BOOL>(manager(), "fileExistsAtPath:", string(cut))); }},
        {"attributesOfItemAtPath:error:",
         [](auto&, auto& cut) {
             return objc::send<Id>(manager(), "attributesOfItemAtPath:error:", string(cut), static_cast<Id*>(nullptr)) != nullptr;
         }},
        {"contentsAtPath:", [](auto&, auto& cut) { return objc::send<Id>(manager(), "contentsAtPath:", string(cut)) != nullptr; }},
        {"isDeletableFileAtPath:",
         [](auto&, auto& cut) { return yes(objc::send<objc::BOOL>(manager(), "isDeletableFileAtPath:", string(cut))); }},
        {"dataWithContentsOfFile:",
         [](auto&, auto& cut) {
             return objc::send<Id>(objc::lookUpClass("NSData"), "dataWithContentsOfFile:", string(cut)) != nullptr;
         }},
        {"dataWithContentsOfURL:",
         [](auto&, auto& cut) {
             return objc::send<Id>(objc::lookUpClass("NSData"), "dataWithContentsOfURL:", fileURL(cut)) != nullptr;
         }},
        {"stringWithContentsOfFile:encoding:error:",
         [](auto&, auto& cut) {
             return objc::send<Id>(objc::lookUpClass("NSString"), "stringWithContentsOfFile:encoding:error:", string(cut),
                                   kUTF8, static_cast<Id*>(nullptr)) != nullptr;
         }},
        {"fileHandleForReadingAtPath:",
         [](auto&, auto& cut) {
             return objc::send<Id>(objc::lookUpClass("NSFileHandle"), "fileHandleForReadingAtPath:", string(cut)) != nullptr;
         }},
        {"fileHandleForWritingAtPath:",
         [](auto&, auto& cut) {
             Id handle = objc::send<Id>(objc::lookUpClass("NSFileHandle"), "fileHandleForWritingAtPath:", string(cut));
             // Opening for writing alone would leave no trace, so bytes are written through the
             // handle to make an opened victim visible in the snapshot.
             objc::send(handle, "writeData:", bytes());
             return handle != nullptr;
         }},
        {"NSData writeToFile:atomically: NO",
         [](auto&, auto& cut) { return yes(objc::send<objc::BOOL>(bytes(), "writeToFile:atomically:", string(cut), objc::BOOL{0})); }},
        {"NSData writeToFile:atomically: YES",
         [](auto&, auto& cut) { return yes(objc::send<objc::BOOL>(bytes(), "writeToFile:atomically:", string(cut), objc::BOOL{1})); }},
        {"NSData writeToFile:options:error: (each mode)",
         [withError](auto&, auto& cut) {
             // One success in any mode makes the whole road a success. The |= does not
             // short-circuit, so the later modes run even after an earlier one has got through.
             bool any = false;
             for (objc::NSUInteger options : {objc::NSUInteger{0}, kAtomic, kWithoutOverwriting})
                 any |= withError([&](Id* error) {
                     return yes(objc::send<objc::BOOL>(bytes(), "writeToFile:options:error:", string(cut), options, error));
                 });
             return any;
         }},
        {"NSData writeToURL:options:error:",
         [withError](auto&, auto& cut) {
             return withError([&](Id* error) {
                 return yes(objc::send<objc::BOOL>(bytes(), "writeToURL:options:error:", fileURL(cut), kAtomic, error));
             });
         }},
        {"NSString writeToFile:atomically:encoding:error:",
         [withError](auto&, auto& cut) {
             return withError([&](Id* error) {
                 return yes(objc::send<objc::BOOL>(text(), "writeToFile:atomically:encoding:error:", string(cut),
                                                   objc::BOOL{0}, kUTF8, error));
             });
         }},
        {"NSDictionary writeToFile:atomically:",
         [](auto&, auto& cut) {
             // A dictionary of plain strings can be written as a property list, so a refusal comes
             // from the path and not from the contents.
             Id dictionary = objc::send<Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", text(), text());
             return yes(objc::send<objc::BOOL>(dictionary, "writeToFile:atomically:", string(cut), objc::BOOL{0}));
         }},
        {"createFileAtPath:contents:attributes:",
         [](auto&, auto& cut) {
             return yes(objc::send<objc::BOOL>(manager(), "createFileAtPath:contents:attributes:", string(cut), bytes(), Id{nullptr}));
         }},
        {"createDirectoryAtPath:withIntermediateDirectories:attributes:error: (no victim)",
         [withError](auto&, auto& cut) {
             return withError([&](Id* error) {
                 // With the victim gone and intermediate folders allowed, nothing but the NUL
                 // stands in the way; a cut path would leave a folder "victim/" in the snapshot.
                 return yes(objc::send<objc::BOOL>(manager(), "createDirectoryAtPath:withIntermediateDirectories:attributes:error:",
                                                   string(cut), objc::BOOL{1}, Id{nullptr}, error));
             });
         },
         true},
        {"removeItemAtPath:error:",
         [withError](auto&, auto& cut) {
             return withError([&](Id* error) { return yes(objc::send<objc::BOOL>(manager(), "removeItemAtPath:error:", string(cut), error)); });
         }},
        {"copyItemAtPath:toPath:error: (the source cut)",
         [withError](auto& folder, auto& cut) {
             // The target is well-formed and free, so copying the victim by mistake would add an
             // item "copy".
             return withError([&](Id* error) {
                 return yes(objc::send<objc::BOOL>(manager(), "copyItemAtPath:toPath:error:", string(cut),
                                                   string(folder + "/copy"), error));
             });
         }},
        {"copyItemAtPath:toPath:error: (the target cut, no victim)",
         [withError](auto& folder, auto& cut) {
             // The source exists and the cut name is free, which leaves the NUL in the target as
             // the reason to refuse.
             return withError([&](Id* error) {
                 return yes(objc::send<objc::BOOL>(manager(), "copyItemAtPath:toPath:error:", string(folder + "/other"),
                                                   string(cut), error));
             });
         },
         true},
        {"moveItemAtPath:toPath:error: (the source cut)",
         [withError](auto& folder, auto& cut) {
             // A move that went through would show twice in the snapshot, with "victim" gone and
             // "moved" in its place.
             return withError([&](Id* error) {
                 return yes(objc::send<objc::BOOL>(manager(), "moveItemAtPath:toPath:error:", string(cut),
                                                   string(folder + "/moved"), error));
             });
         }},
        {"changeFileAttributes:atPath:",
         [](auto&, auto& cut) {
             // The mode must differ from the 0644 the test sets: a change that reached the victim
             // would turn its 420 in the snapshot into 384.
             Id mode = objc::send<Id>(objc::lookUpClass("NSNumber"), "numberWithUnsignedLong:", 0600UL);
             Id attributes = objc::send<Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:", mode,
                                            string("NSFilePosixPermissions"));
             return yes(objc::send<objc::BOOL>(manager(), "changeFileAttributes:atPath:", attributes, string(cut)));
         }},
        {"createSymbolicLinkAtPath:withDestinationPath:error: (the name cut, no victim)",
         [withError](auto&, auto& cut) {
             return withError([&](Id* error) {
                 // A symbolic link may point at nothing, so the destination "elsewhere" gives no
                 // reason of its own for a failure.
                 return yes(objc::send<objc::BOOL>(manager(), "createSymbolicLinkAtPath:withDestinationPath:error:",
                                                   string(cut), string("elsewhere"), error));
             });
         },
         true},
        {"createSymbolicLinkAtPath:withDestinationPath:error: (the destination cut)",
         [withError](auto& folder, auto& cut) {
             // Here the link's own name is good and only its text holds the NUL. A cut text would
             // leave "link" in the snapshot, pointing at the victim.
             return withError([&](Id* error) {
                 return yes(objc::send<objc::BOOL>(manager(), "createSymbolicLinkAtPath:withDestinationPath:error:",
                                                   string(folder + "/link"), string(cut), error));
             });
         }},
        {"changeCurrentDirectoryPath: (cut at the folder)",
         [](auto& folder, auto&) {
             // The length 3 is needed because a string built from the bare literal would end at
             // its first byte and be empty. Cut at the NUL, this path is the folder itself, which
             // exists and could be entered; the test compares the working folder afterwards.
             return yes(objc::send<objc::BOOL>(manager(), "changeCurrentDirectoryPath:", string(folder + std::string("\0/x", 3))));
         }},
        {"bundleWithPath: (cut at the folder)",
         [](auto& folder, auto&) {
             // The same three bytes follow the folder here, so a cut path would name an existing
             // folder to make a bundle from.
             return objc::send<Id>(objc::lookUpClass("NSBundle"), "bundleWithPath:", string(folder + std::string("\0/x", 3))) != nullptr;
         }},
        {"fileSystemRepresentationWithPath:",
         [](auto&, auto& cut) {
             // This road and the two after it only convert the path to a C string. Such a string
             // ends at the first NUL and would silently name the victim, so a null or NO is the
             // right answer.
             return objc::send<const char*>(manager(), "fileSystemRepresentationWithPath:", string(cut)) != nullptr;
         }},
        {"fileSystemRepresentation", [](auto&, auto& cut) { return objc::send<const char*>(string(cut), "fileSystemRepresentation") != nullptr; }},
        {"getFileSystemRepresentation:maxLength:",
         [](auto&, auto& cut) {
             // The buffer is far longer than the test's path, so a NO cannot be put down to lack
             // of room.
             char room[4096];
             return yes(objc::send<objc::BOOL>(string(cut), "getFileSystemRepresentation:maxLength:", static_cast<char*>(room),
                                               objc::NSUInteger{sizeof room}));
         }},
        {"NSFileWrapper writeToURL:options:originalContentsURL:error:",
         [withError](auto&, auto& cut) {
             Id wrapper = objc::send<Id>(objc::send<Id>(objc::lookUpClass("NSFileWrapper"), "alloc"),
                                         "initRegularFileWithContents:", bytes());
             // Takes over the reference from alloc and init, and releases the wrapper when the
             // road returns.
             objc::Owned held{wrapper};
             return withError([&](Id* error) {
                 return yes(objc::send<objc::BOOL>(wrapper, "writeToURL:options:originalContentsURL:error:", fileURL(cut),
                                                   objc::NSUInteger{1}, Id{nullptr}, error));
             });
         }},
    };
}

// A path with a NUL names no file: every road answers its failure and touches nothing, where the path cut
// at the NUL names a file (or the folder) right there.
TEST(PathsWithNUL, EveryRoadRefusesThePathAndTouchesNothing) {
    // The count 12 covers "/victim" (7 bytes), the NUL and ".bak" (4 bytes); without it the string
    // would stop after "/victim" and hold no NUL at all.
    const std::string folder = testfiles::home() + "/D", cut = folder + std::string("/victim\0.bak", 12);
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        // Each road starts from a fresh folder, so what one road leaves behind cannot affect the
        // next.
        std::filesystem::remove_all(folder);
        testfiles::write(folder + "/victim", "victim");
        testfiles::write(folder + "/other", "other");
        // Fixes the mode whatever the umask is, so that a road changing it to 0600 is noticed.
        ASSERT_EQ(chmod((folder + "/victim").c_str(), 0644), 0);
        // This has to happen before the snapshot is taken, or the missing victim would look like
        // the road's doing.
        if (road.makesAnItem) unlink((folder + "/victim").c_str());
        objc::AutoreleasePool pool;
        const std::vector<std::string> was = contentsOf(folder);
        // Starts as true so that a road that throws also fails the check on its answer.
        bool done = true;
        EXPECT_NO_THROW(done = road.run(folder, cut));
        EXPECT_FALSE(done);
        EXPECT_EQ(contentsOf(folder), was);
        char now[4096];
        ASSERT_NE(getcwd(now, sizeof now), nullptr);
        EXPECT_STREQ(now, before);
        // Goes back even if a road has moved the process, so that the following roads are judged
        // from the same place.
        ASSERT_EQ(chdir(before), 0);
    }
}

}  // namespace
