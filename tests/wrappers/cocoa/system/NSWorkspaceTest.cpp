/*
 * Checks the workspace wrapper's file operations, lookups, icons and constants against real files
 * in the test's home folder. File tests start from a fixture that supplies a work folder, call the
 * static methods, and then inspect the disk, the Trash records and any output arguments. Some
 * tests change the platform's workspace class through the Objective-C runtime, to make a lookup
 * fail once or to add a missing method. The rest pin down refusals: which input answers false,
 * which throws, and which output arguments stay as they were.
 */
#include <dlfcn.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <objc/runtime.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Classes.h"
#include "platform/framework/ObjCException.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/bundles/NSError.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/system/NSWorkspace.h"
#include "wrappers/corefoundation/CFURL.h"
#include "tests/harness/TestFiles.h"

using Cocoa::NSWorkspace;
using framework::FolderItem;
using framework::New;
using framework::Ref;
using Names = NSWorkspace::Names;

namespace {

using testfiles::home;
using testfiles::read;
using testfiles::write;
using testfiles::exists;

// The original path a Trash record names.
std::string trashedFrom(const std::string& name) {
    // A Trash record is a small text file beside the trashed item, with the original path on a
    // `Path=` line in percent-escaped form.
    std::string record = read(home() + "/.local/share/Trash/info/" + name + ".trashinfo");
    auto at = record.find("Path=");
    if (at == std::string::npos) return "";
    // The 5 is the length of `Path=`. For `Path=/w/a%20b` followed by a newline this cuts out
    // `/w/a%20b`; if no newline follows, the rest of the record is taken.
    std::string escaped = record.substr(at + 5, record.find('\n', at) - at - 5);
    // GLib allocates the result, so it must be freed with `g_free`. A malformed escape gives null,
    // which the next line turns into an empty string.
    std::unique_ptr<char, decltype(&g_free)> path(g_uri_unescape_string(escaped.c_str(), nullptr), g_free);
    return path ? path.get() : "";
}

// Gives each test a fresh item for an existing work folder. The directory is created before the
// item, so the item refers to something that is there from the start.
class Workspace : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(path);
        folder = New<FolderItem>(path);
    }
    std::string path = home() + "/work";
    Ref<FolderItem> folder;
};

TEST_F(Workspace, MoveToTrashPutsFilesFoldersAndOddNamesInTheTrash) {
    // Spaces, both kinds of quotes and characters beyond ASCII would show a name that was damaged
    // by quoting or by escaping in the Trash record.
    const std::string odd = "it's \"caf\xC3\xA9\" \xE2\x98\x83";
    write(path + "/file.txt", "file");
    std::filesystem::create_directories(path + "/full");
    write(path + "/full/inside", "inside");
    write(path + "/" + odd, "odd");

    for (const std::string& name : {std::string("file.txt"), std::string("full"), odd}) {
        EXPECT_TRUE(NSWorkspace::PerformMoveToTrash(folder, std::vector<framework::String>{name})) << name;
        EXPECT_FALSE(exists(path + "/" + name)) << name;
        EXPECT_TRUE(exists(home() + "/.local/share/Trash/files/" + name)) << name;
        // The record must lead back to the original place, since restoring the item depends on it.
        EXPECT_EQ(trashedFrom(name), path + "/" + name);
    }
    // A folder has to arrive with its contents, not only as an empty directory.
    EXPECT_EQ(read(home() + "/.local/share/Trash/files/full/inside"), "inside");
    EXPECT_FALSE(NSWorkspace::PerformMoveToTrash(folder, std::vector<framework::String>{"missing"}));
    // The tag carries the Trash layer's code: 0 done, -100 minus GIO's error (-101 not found), -1 not asked.
    int32_t tag = 7;
    write(path + "/again", "again");
    EXPECT_TRUE(NSWorkspace::PerformMoveToTrash(folder, std::vector<framework::String>{"again"}, tag));
    EXPECT_EQ(tag, 0);
    EXPECT_FALSE(NSWorkspace::PerformMoveToTrash(folder, std::vector<framework::String>{"missing"}, tag));
    EXPECT_EQ(tag, -101);
    // With no folder the operation is never asked for, yet the tag is still written: it changes
    // from -101 to -1.
    EXPECT_FALSE(NSWorkspace::PerformMoveToTrash(nullptr, std::vector<framework::String>{"again"}, tag));
    EXPECT_EQ(tag, -1);
}

TEST_F(Workspace, MoveToTrashOnAMountWithoutATrashAnswersFalseAndKeepsTheFile) {
    if (!testfiles::sharedMemoryIsAnotherVolume()) GTEST_SKIP() << "/dev/shm is no separate writable mount here";
    // `mkdtemp` replaces the six X characters in place, so the name must be a writable array and
    // not a string literal.
    char shmFolder[] = "/dev/shm/corvane-trash-XXXXXX";
    ASSERT_NE(mkdtemp(shmFolder), nullptr);
    // The explicit length of 8 keeps the zero byte and what follows it: four letters, the zero,
    // two letters and 0xFF. Without it the string would end after "keep".
    std::string bytes("keep\0me\xFF", 8);
    write(std::string(shmFolder) + "/file", bytes);
    EXPECT_FALSE(NSWorkspace::PerformMoveToTrash(New<FolderItem>(shmFolder), std::vector<framework::String>{"file"}));
    EXPECT_EQ(read(std::string(shmFolder) + "/file"), bytes);
    // This folder lies outside the test's home, so the test has to remove it itself.
    std::filesystem::remove_all(shmFolder);
}

TEST_F(Workspace, RefusedArgumentsAnswerFalseWithoutTouchingAnything) {
    write(path + "/kept", "kept");
    // `Names` is an optional list, so a missing list and a list with entries are different
    // arguments.
    Names kept = std::vector<framework::String>{"kept"};
    EXPECT_FALSE(NSWorkspace::PerformMoveToTrash(nullptr, kept));
    EXPECT_FALSE(NSWorkspace::PerformCopy(folder, nullptr, kept));
    EXPECT_FALSE(NSWorkspace::PerformCopy(nullptr, folder, kept));
    EXPECT_FALSE(NSWorkspace::PerformMove(folder, folder, std::nullopt));
    EXPECT_FALSE(NSWorkspace::PerformDestroy(folder, std::nullopt));
    EXPECT_FALSE(NSWorkspace::PerformDestroy(nullptr, kept));
    int32_t tag = 5;
    // Here a refused recycle leaves the caller's tag at 5, unlike `PerformMoveToTrash`, which sets
    // it to -1 for a null folder. A missing name list is not refused with false but throws.
    EXPECT_FALSE(NSWorkspace::PerformFileOperation("NSWorkspaceRecycleOperation", nullptr, nullptr, kept, tag));
    EXPECT_THROW(NSWorkspace::PerformFileOperation("x", folder, nullptr, std::nullopt, tag), framework::NilObjectException);
    EXPECT_EQ(tag, 5);
    EXPECT_EQ(read(path + "/kept"), "kept");
}

TEST_F(Workspace, CopyMoveAndDestroyDoWhatTheyName) {
    auto to = New<FolderItem>(home() + "/to");
    to->CreateAsFolder();
    write(path + "/a", "a");
    Names a = std::vector<framework::String>{"a"};
    ASSERT_TRUE(NSWorkspace::PerformCopy(folder, to, a));
    EXPECT_EQ(read(home() + "/to/a"), "a");
    // The copy is destroyed before the move, so the target name is free again and the file found
    // afterwards can only have come from moving.
    EXPECT_TRUE(NSWorkspace::PerformDestroy(to, a));
    EXPECT_FALSE(exists(home() + "/to/a"));
    ASSERT_TRUE(NSWorkspace::PerformMove(folder, to, a));
    EXPECT_FALSE(exists(path + "/a"));
    EXPECT_EQ(read(home() + "/to/a"), "a");
}

TEST_F(Workspace, PerformFileOperationWritesTheTagThroughAWholeInteger) {
    write(path + "/b", "b");
    int32_t tag = 7;
    std::string recycle = NSWorkspace::NSWorkspaceRecycleOperation()->StringValue().ToUTF8();
    // The named getter holds the symbol's name; the platform's value is what the operation needs.
    ASSERT_EQ(recycle, "NSWorkspaceRecycleOperation");
    // The symbol is a global variable that holds a string object, so `dlsym` gives the variable's
    // address and one dereference gives the string.
    objc::Id* constant = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, "NSWorkspaceRecycleOperation"));
    ASSERT_NE(constant, nullptr);
    framework::String value = Cocoa::NSString(*constant, false).StringValue();
    EXPECT_TRUE(NSWorkspace::PerformFileOperation(value, folder, nullptr, std::vector<framework::String>{"b"}, tag));
    EXPECT_EQ(tag, 0);
    // The same request again must fail, because the first one already moved the file away.
    EXPECT_FALSE(NSWorkspace::PerformFileOperation(value, folder, nullptr, std::vector<framework::String>{"b"}, tag));
    EXPECT_EQ(tag, -101);  // the Trash layer's code for an item that is not there
}

// Holds the real implementation while the test has its own in place; `failingOnce` passes later
// calls on to it.
objc::Imp originalSharedWorkspace = nullptr;
int sharedWorkspaceCalls = 0;

// Answers nil to the first call and forwards the rest. The counter goes up on each call, so it
// also tells the test how many lookups were made.
objc::Id failingOnce(objc::Id self, objc::Sel sel) {
    if (sharedWorkspaceCalls++ == 0) return nullptr;
    return objc::function_cast<objc::Id (*)(objc::Id, objc::Sel)>(originalSharedWorkspace)(self, sel);
}

// Depends on running in a process that has not found the workspace yet. With one already kept, the
// replacement would not be called and the first attempt would not throw.
TEST_F(Workspace, AFailedFirstLookupOfTheWorkspaceIsTriedAgain) {
    // `sharedWorkspace` is a class method, and class methods are stored on the metaclass, which is
    // what asking a class object for its class returns.
    objc::ClassRef meta = object_getClass(objc::as_id(objc::lookUpClass("NSWorkspace")));
    // Replacing the method returns the previous implementation, kept for forwarding and for the
    // restore at the end. The type string describes a method that returns an object and takes only
    // the receiver and the selector.
    originalSharedWorkspace = class_replaceMethod(meta, objc::selector("sharedWorkspace"),
                                                  objc::function_cast<objc::Imp>(&failingOnce), "@16@0:8");
    write(path + "/c", "c");
    Names c = std::vector<framework::String>{"c"};
    // The nil answer surfaces as an exception, and the file must still be in place. The second
    // attempt looks the workspace up again and succeeds, which brings the count to 2.
    EXPECT_THROW(NSWorkspace::PerformMoveToTrash(folder, c), framework::NilObjectException);
    EXPECT_TRUE(exists(path + "/c"));
    EXPECT_TRUE(NSWorkspace::PerformMoveToTrash(folder, c));
    EXPECT_FALSE(exists(path + "/c"));
    // Found once, the workspace is kept: no further lookups.
    write(path + "/d", "d");
    EXPECT_TRUE(NSWorkspace::PerformMoveToTrash(folder, std::vector<framework::String>{"d"}));
    EXPECT_EQ(sharedWorkspaceCalls, 2);
    // The class is shared by the whole process, so the real method must go back before another
    // test uses it.
    class_replaceMethod(meta, objc::selector("sharedWorkspace"), originalSharedWorkspace, "@16@0:8");
}

TEST(NSWorkspaceConstants, NamedGettersHoldTheirNameAndFileTypesThePlatformsValue) {
    auto first = NSWorkspace::NSWorkspaceCopyOperation(), second = NSWorkspace::NSWorkspaceCopyOperation();
    EXPECT_EQ(first->StringValue(), "NSWorkspaceCopyOperation");
    // Compares the pointers: each call to a named getter makes a new wrapper, so equal constants
    // must be compared by their text.
    EXPECT_NE(first, second);
    EXPECT_EQ(NSWorkspace::NSWorkspaceVolumeURLKey()->StringValue(), "NSWorkspaceVolumeURLKey");
    EXPECT_EQ(NSWorkspace::NSWorkspaceDecompressOperation(), "NSWorkspaceDecompressOperation");
    objc::Id* plain = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, "NSPlainFileType"));
    ASSERT_NE(plain, nullptr);
    // The file type getter is compared with the string behind the platform's symbol, not with the
    // symbol's name.
    EXPECT_EQ(NSWorkspace::NSPlainFileType(), Cocoa::NSString(*plain, false).StringValue());
    EXPECT_FALSE(NSWorkspace::NSDirectoryFileType().IsEmpty());
}

TEST_F(Workspace, NilFilesAreRefusedAndNilOutArgumentsLeftAlone) {
    EXPECT_FALSE(NSWorkspace::OpenFile(nullptr));
    EXPECT_FALSE(NSWorkspace::OpenFile(nullptr, "App"));
    EXPECT_FALSE(NSWorkspace::OpenFile(nullptr, "App", true));
    EXPECT_FALSE(NSWorkspace::OpenFile(nullptr, nullptr, Cocoa::NSPoint{}, nullptr));
    EXPECT_FALSE(NSWorkspace::SelectFile(nullptr));
    EXPECT_FALSE(NSWorkspace::UnmountAndEjectDevice(Ref<FolderItem>()));
    EXPECT_FALSE(NSWorkspace::IsFilePackage(nullptr));
    // A missing list throws, while an empty list is a valid request that simply answers false.
    EXPECT_THROW(NSWorkspace::RevealFiles(std::nullopt), framework::NilObjectException);
    EXPECT_FALSE(NSWorkspace::RevealFiles(std::vector<Ref<FolderItem>>{}));

    // The output arguments start with recognisable values, so the checks can tell an untouched
    // argument from one that was cleared.
    framework::String application = "app", type = "type";
    EXPECT_FALSE(NSWorkspace::FileInfo(nullptr, application, type));
    EXPECT_EQ(application, "app");
    bool removable = true, writable = true, unmountable = true;
    EXPECT_FALSE(NSWorkspace::FileSystemInfo(nullptr, removable, writable, unmountable, application, type));
    EXPECT_EQ(type, "type");

    // With no file the answer is a wrapper that holds no image, not a null pointer. Comparing it
    // with null gives 0, so callers must test it that way.
    Ref<Cocoa::NSImage> none = NSWorkspace::IconForFile(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Operator_Compare(nullptr), 0);
    write(path + "/e", "e");
    // The file exists in both calls; what is missing is an image to fill, once as a null pointer
    // and once as a wrapper of nothing.
    EXPECT_FALSE(NSWorkspace::IconForFile(New<FolderItem>(path + "/e"), nullptr, 0));
    EXPECT_FALSE(NSWorkspace::IconForFile(New<FolderItem>(path + "/e"), New<Cocoa::NSImage>(nullptr, false), 0));

    // Keeping a second reference to the same error object lets the test see that the argument was
    // neither replaced nor reset.
    auto earlier = New<Cocoa::NSError>(nullptr, false);
    Ref<Cocoa::NSError> error = earlier;
    EXPECT_EQ(NSWorkspace::UTIOfFile(nullptr, error), "");
    EXPECT_EQ(error, earlier);
    EXPECT_FALSE(NSWorkspace::UTIConformsTo("", ""));
}

TEST_F(Workspace, ListsAreCheckedBeforeAnythingIsSent) {
    EXPECT_THROW(NSWorkspace::RecycleURLs(std::nullopt), framework::NilObjectException);
    EXPECT_THROW(NSWorkspace::DuplicateURLs(std::nullopt), framework::NilObjectException);
    EXPECT_THROW(NSWorkspace::RevealFileURLs(std::nullopt), framework::NilObjectException);
    NSWorkspace::RecycleURLs(std::vector<Ref<Cocoa::NSURL>>{});  // nothing sent, so the missing selector is not met
    NSWorkspace::RevealFileURLs(std::vector<Ref<Cocoa::NSURL>>{Cocoa::NSURL::CreateWithString("file:///")});

    EXPECT_THROW(NSWorkspace::IconForFiles(std::nullopt), framework::NilObjectException);
    EXPECT_EQ(NSWorkspace::IconForFiles(std::vector<Ref<FolderItem>>{}), nullptr);
    // One null entry spoils the whole list, even when a good item comes before it.
    EXPECT_THROW(NSWorkspace::IconForFiles(std::vector<Ref<FolderItem>>{folder, nullptr}), framework::NilObjectException);
    write(path + "/one", "1");
    write(path + "/two", "2");
    // GNUstep gives no icon for several files: the answer is nil then, never a wrapper of nothing.
    Ref<Cocoa::NSImage> icon =
        NSWorkspace::IconForFiles(std::vector<Ref<FolderItem>>{New<FolderItem>(path + "/one"), New<FolderItem>(path + "/two")});
    // Accepts null or a wrapper that holds an image; what it rules out is a wrapper that compares
    // equal to null.
    EXPECT_TRUE(!icon || icon->Operator_Compare(nullptr) != 0);
}

TEST_F(Workspace, FileInformationAndIconsComeFromTheWorkspace) {
    write(path + "/note.txt", "note");
    auto note = New<FolderItem>(path + "/note.txt");
    framework::String application = "app", type = "type";
    // The answer is ignored on purpose, since only the overwriting of the type is checked.
    NSWorkspace::FileInfo(note, application, type);
    EXPECT_NE(type, "type");  // overwritten whatever the answer
    Ref<Cocoa::NSImage> icon = NSWorkspace::IconForFile(note);
    EXPECT_NE(icon->Operator_Compare(nullptr), 0);
    EXPECT_FALSE(NSWorkspace::IsFilePackage(folder));
    // An application or bundle that cannot be found gives a null pointer and no exception.
    EXPECT_EQ(NSWorkspace::ApplicationFile("No Such Application Anywhere"), nullptr);
    EXPECT_EQ(NSWorkspace::BundleFile("com.example.nothing"), nullptr);
}

// Calling a method that the workspace class lacks raises an Objective-C exception, and the wrapper
// must let it reach the caller as a C++ one. The error argument stays null, because the call ends
// before there is an error to hand over.
TEST(NSWorkspaceGaps, SelectorsThePlatformLacksRaiseObjCException) {
    EXPECT_THROW(NSWorkspace::ShowSearchResults("x"), objc::ObjCException);
    EXPECT_THROW(NSWorkspace::ApplicationURL("com.example.x"), objc::ObjCException);
    EXPECT_THROW(NSWorkspace::URLForApplicationWithBundleIdentifier("com.example.x"), objc::ObjCException);
    EXPECT_THROW(NSWorkspace::DesktopImageURL(nullptr), objc::ObjCException);
    Ref<Cocoa::NSError> error;
    EXPECT_THROW(NSWorkspace::UnmountAndEjectDevice(Ref<Cocoa::NSURL>(), error), objc::ObjCException);
    EXPECT_EQ(error, nullptr);
    EXPECT_THROW(NSWorkspace::FinderLabels(), objc::ObjCException);
    auto url = Cocoa::NSURL::CreateWithString("file:///tmp");
    EXPECT_THROW(NSWorkspace::RecycleURLs(std::vector<Ref<Cocoa::NSURL>>{url}), objc::ObjCException);
    EXPECT_THROW(NSWorkspace::LaunchApplication(url, 0, nullptr, error), objc::ObjCException);
    // Revealing asks first, so a workspace that cannot reveal answers False.
    EXPECT_FALSE(NSWorkspace::RevealFiles(std::vector<Ref<FolderItem>>{New<FolderItem>("/")}));
}

// The platform has no application lookup by document, so the test gives the workspace one that answers
// a URL of its own and notes what it was asked.
objc::Id answeredApplication = nullptr;
// Holds the last document passed in, without retaining it, so it is good only for comparing
// identities while the document lives.
objc::Id askedDocument = nullptr;
// Stands in as a method body, so it takes the receiver and selector first even though it uses
// neither. It returns the URL without an extra reference, and the caller must retain it to keep
// it.
objc::Id applicationForDocument(objc::Id, objc::Sel, objc::Id document) {
    askedDocument = document;
    return answeredApplication;
}

TEST(NSWorkspaceApplications, URLForAppToOpenURLWrapsTheAnswerWithItsOwnReference) {
    // The null document is refused before the method is added below, so this exception comes from
    // the argument check.
    EXPECT_THROW(NSWorkspace::URLForAppToOpenURL(nullptr), framework::NilObjectException);
    // Adds the method to the class for the rest of the process. The type string names an object
    // result and one object argument after the receiver and selector, at byte 16 of 24.
    class_addMethod(objc_getClass("NSWorkspace"), sel_registerName("URLForApplicationToOpenURL:"),
                    reinterpret_cast<IMP>(&applicationForDocument), "@24@0:8@16");
    auto application = CoreFoundation::CFURL::CreateFromPOSIXPath("/usr/share/applications/viewer.desktop", false);
    auto document = New<CoreFoundation::CFURL>("file:///tmp/notes.txt");
    answeredApplication = objc::as_id(application->Reference());
    // The starting count for the ownership check: the answer's wrapper must add one reference of
    // its own and drop it at the end of the scope, leaving the original wrapper's reference
    // intact.
    CFIndex before = CFGetRetainCount(application->Reference());
    {
        auto answer = NSWorkspace::URLForAppToOpenURL(document);
        EXPECT_EQ(askedDocument, objc::as_id(document->Reference()));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Reference(), application->Reference());
        EXPECT_EQ(CFGetRetainCount(application->Reference()), before + 1);
    }
    EXPECT_EQ(CFGetRetainCount(application->Reference()), before);
    // A nil answer from the platform must become a null pointer, not a wrapper around nothing.
    answeredApplication = nullptr;
    EXPECT_EQ(NSWorkspace::URLForAppToOpenURL(document), nullptr);
}

}  // namespace
