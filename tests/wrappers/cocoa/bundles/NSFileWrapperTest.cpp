#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <sys/inotify.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/framework/FolderItem.h"
#include "platform/framework/NSStringBridge.h"
#include "tests/harness/AccessLists.h"
#include "tests/harness/ScratchVolume.h"
#include "tests/harness/TestFiles.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/bundles/NSError.h"
#include "wrappers/cocoa/bundles/NSFileWrapper.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/system/NSURL.h"

using Cocoa::NSData;
using Cocoa::NSError;
using Cocoa::NSFileWrapper;
using Cocoa::NSURL;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

Ref<NSURL> urlOf(const std::string& path) { return NSURL::CreateWithFile(New<framework::FolderItem>(String(path))); }

Ref<NSFileWrapper> emptyFolder() { return New<NSFileWrapper>(Cocoa::NSDictionary::Create()); }

Ref<NSFileWrapper> fileWith(const char* text, const char* name) {
    auto file = New<NSFileWrapper>(NSData::CreateWithString(text));
    file->PreferredFilename(name);
    return file;
}

// A folder of the children given by key; a child is a file's text, or a folder of further children.
Ref<NSFileWrapper> folderOf(const std::map<std::string, Ref<NSFileWrapper>>& children) {
    objc::Id keyed = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
    for (const auto& [key, child] : children) objc::send(keyed, "setObject:forKey:", child->id(), objc::toNSString(key).get());
    return New<NSFileWrapper>(New<Cocoa::NSDictionary>(keyed, false));
}

Ref<NSFileWrapper> fileOf(const char* text) { return New<NSFileWrapper>(NSData::CreateWithString(text)); }

// Every item under the folder by its path inside it: a file as its bytes, a link as "-> target", a folder as "/".
using Tree = std::map<std::string, std::string>;
Tree treeOf(const std::string& folder) {
    Tree tree;
    std::error_code missing;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, missing);
         !missing && it != std::filesystem::recursive_directory_iterator(); ++it) {
        std::string inside = it->path().string().substr(folder.size() + 1);
        if (it->is_symlink()) tree[inside] = "-> " + std::filesystem::read_symlink(it->path()).string();
        else if (it->is_directory()) tree[inside] = "/";
        else tree[inside] = testfiles::read(it->path());
    }
    return tree;
}

bool write(const Ref<NSFileWrapper>& wrapper, const std::string& place, bool atomically, Ref<NSError>& error) {
    return wrapper->Write(urlOf(place), atomically ? 1 : 0, nullptr, error);
}

}  // namespace

// A child's key names one item inside the folder: a key that walks out of it, or names the folder itself,
// makes the whole write fail before anything is written.
TEST(NSFileWrapper, AChildNameThatIsNoSingleNameFailsTheWriteAndWritesNothing) {
    const std::string place = testfiles::home() + "/D";
    std::filesystem::create_directories(place);
    struct Case {
        const char* name;
        std::function<Ref<NSFileWrapper>()> make;
    };
    const Case cases[] = {
        {"preferred ../added", [] {
             auto folder = emptyFolder();
             folder->AddRegularFile(NSData::CreateWithString("x"), "../added");
             return folder;
         }},
        {"../keyed", [] { return folderOf({{"ok", fileOf("ok")}, {"../keyed", fileOf("x")}}); }},
        {"..", [] { return folderOf({{"..", folderOf({{"up", fileOf("x")}})}}); }},
        {"sub/../../deep", [] { return folderOf({{"sub/../../deep", fileOf("x")}}); }},
        {"a/b", [] { return folderOf({{"a/b", fileOf("x")}}); }},
        {".", [] { return folderOf({{".", folderOf({{"inner", fileOf("x")}})}}); }},
        {"nested ..", [] { return folderOf({{"sub", folderOf({{"..", folderOf({{"up", fileOf("x")}})}})}}); }},
    };
    for (const Case& c : cases) {
        for (bool atomically : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (atomically ? " atomic" : " plain"));
            Ref<NSError> error;
            EXPECT_FALSE(write(c.make(), place + "/dest", atomically, error));
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(treeOf(place), (Tree{}));
        }
    }
}

// Old contents of the target: a file, links to a file outside and to nowhere, an empty and a full folder,
// and the leftover of an earlier write beside the target. Each answers what it leaves beside the target.
const std::map<std::string, std::function<Tree(const std::string&)>>& oldItems() {
    static const std::map<std::string, std::function<Tree(const std::string&)>> items = {
        {"nothing", [](const std::string&) { return Tree{}; }},
        {"file", [](const std::string& at) { testfiles::write(at, "old"); return Tree{}; }},
        {"link", [](const std::string& at) { std::filesystem::create_symlink("victim", at); return Tree{}; }},
        {"dangling link", [](const std::string& at) { std::filesystem::create_symlink("gone", at); return Tree{}; }},
        {"empty folder", [](const std::string& at) { std::filesystem::create_directories(at); return Tree{}; }},
        {"full folder", [](const std::string& at) {
             testfiles::write(at + "/a", "stale");
             testfiles::write(at + "/sub/b", "stale");
             std::filesystem::create_symlink("../victim", at + "/link");
             return Tree{};
         }},
        {"full folder and a leftover", [](const std::string& at) {
             testfiles::write(at + "/a", "stale");
             testfiles::write(at + ".corvane-new/a", "stale");
             testfiles::write(at + ".corvane-new/sub/b", "stale");
             return Tree{{"pkg.corvane-new", "/"}, {"pkg.corvane-new/a", "stale"}, {"pkg.corvane-new/sub", "/"},
                         {"pkg.corvane-new/sub/b", "stale"}};
         }},
    };
    return items;
}

// An atomic write replaces the item whole, whatever was there, never writes through a link, and leaves
// nothing beside it.
TEST(NSFileWrapper, AnAtomicWriteReplacesTheItemWholeAndLeavesNothingBeside) {
    const std::string place = testfiles::home() + "/D";
    const std::map<std::string, std::pair<Ref<NSFileWrapper>, Tree>> written = {
        {"a file", {fileOf("new"), {{"pkg", "new"}}}},
        {"a folder", {folderOf({{"c", fileOf("new")}, {"sub", folderOf({{"d", fileOf("deep")}})}}),
                      {{"pkg", "/"}, {"pkg/c", "new"}, {"pkg/sub", "/"}, {"pkg/sub/d", "deep"}}}},
        {"a link", {New<NSFileWrapper>(NSURL::CreateWithString("file:///elsewhere")), {{"pkg", "-> /elsewhere"}}}},
    };
    for (const auto& [oldKind, plant] : oldItems()) {
        for (const auto& [newKind, wrapperAndTree] : written) {
            SCOPED_TRACE(newKind + " over " + oldKind);
            std::filesystem::remove_all(place);
            testfiles::write(place + "/victim", "victim");
            Tree expected = plant(place + "/pkg");
            Ref<NSError> error;
            EXPECT_TRUE(write(wrapperAndTree.first, place + "/pkg", true, error));
            expected.merge(Tree(wrapperAndTree.second));
            expected["victim"] = "victim";
            EXPECT_EQ(treeOf(place), expected);
        }
    }
}

// A plain write into an existing folder writes into it, but a link it finds there is replaced, never
// followed: neither a file nor a folder behind it is written.
TEST(NSFileWrapper, APlainWriteNeverFollowsALinkItFindsInTheTarget) {
    const std::string place = testfiles::home() + "/D";
    testfiles::write(place + "/victim", "victim");
    std::filesystem::create_directories(place + "/outside");
    testfiles::write(place + "/dest/kept", "kept");
    std::filesystem::create_symlink("../victim", place + "/dest/a");
    std::filesystem::create_symlink("../outside", place + "/dest/sub");
    auto wrapper = folderOf({{"a", fileOf("new")}, {"sub", folderOf({{"b", fileOf("deep")}})}});
    Ref<NSError> error;
    ASSERT_TRUE(write(wrapper, place + "/dest", false, error));
    EXPECT_EQ(treeOf(place), (Tree{{"dest", "/"},
                                                                  {"dest/a", "new"},
                                                                  {"dest/kept", "kept"},
                                                                  {"dest/sub", "/"},
                                                                  {"dest/sub/b", "deep"},
                                                                  {"outside", "/"},
                                                                  {"victim", "victim"}}));
}

// The working item of an atomic write is made under a fresh name: a link planted at the name an earlier
// version used, or at the one an earlier write of this one used, is neither followed nor replaced.
TEST(NSFileWrapper, AnAtomicWriteNeverFollowsALinkAtAWorkingName) {
    const std::string place = testfiles::home() + "/W", outside = testfiles::home() + "/outside";
    testfiles::write(place + "/doc", "OLD");
    testfiles::write(outside + "/victim", "victim");
    std::filesystem::create_symlink(outside + "/victim", place + "/doc.corvane-new");
    Ref<NSError> error;
    ASSERT_TRUE(write(fileOf("NEW"), place + "/doc", true, error));
    EXPECT_EQ(testfiles::read(outside + "/victim"), "victim");
    EXPECT_EQ(treeOf(place), (Tree{{"doc", "NEW"},
                                                                  {"doc.corvane-new", "-> " + outside + "/victim"}}));

    // Watch the folder for the names a write makes, then plant links at each of them.
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, place.c_str(), IN_CREATE), 0);
    ASSERT_TRUE(write(folderOf({{"page", fileOf("NEW")}}), place + "/doc", true, error));
    alignas(inotify_event) char events[4096];
    ssize_t length = read(watch, events, sizeof events);
    close(watch);
    ASSERT_GT(length, 0);
    std::vector<std::string> used;
    for (char* at = events; at < events + length; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
        used.emplace_back(reinterpret_cast<inotify_event*>(at)->name);
    ASSERT_FALSE(used.empty());
    for (const std::string& name : used) std::filesystem::create_symlink(outside, place + "/" + name);
    ASSERT_TRUE(write(folderOf({{"page", fileOf("NEWER")}}), place + "/doc", true, error));
    EXPECT_EQ(testfiles::read(place + "/doc/page"), "NEWER");
    EXPECT_EQ(treeOf(outside), (Tree{{"victim", "victim"}}));
}

// exFAT cannot swap two items and ignores case: an atomic write of a file or a package named in another
// case over a package takes its place whole, under the new name, and leaves nothing beside it.
TEST(NSFileWrapper, AnAtomicWriteOnExFatReplacesAPackageNamedInAnotherCase) {
    testing_support::ScratchVolume exfat(testing_support::ScratchVolume::ExFat, testfiles::home() + "/exfat", "64m");
    if (!exfat.Mounted()) GTEST_SKIP() << exfat.Reason();
    const std::string place = exfat.Path() + "/D";
    struct Case {
        const char* name;
        Ref<NSFileWrapper> wrapper;
        Tree tree;
    };
    for (const Case& c : {Case{"Old", folderOf({{"page", fileOf("new")}}), {{"Old", "/"}, {"Old/page", "new"}}},
                          Case{"OLD", folderOf({{"page", fileOf("new")}}), {{"OLD", "/"}, {"OLD/page", "new"}}},
                          Case{"Old", fileOf("new"), {{"Old", "new"}}}}) {
        SCOPED_TRACE(c.name + std::string(c.tree.size() > 1 ? " package" : " file"));
        std::filesystem::remove_all(place);
        testfiles::write(place + "/old/page", "old");
        testfiles::write(place + "/old/sub/deep", "old");
        Ref<NSError> error;
        EXPECT_TRUE(write(c.wrapper, place + "/" + c.name, true, error));
        EXPECT_EQ(treeOf(place), c.tree);
    }
}

// An atomic write keeps the permission bits of the file or package it replaces, as the data writers do.
TEST(NSFileWrapper, AnAtomicWriteKeepsThePermissionsOfTheItemItReplaces) {
    const std::string place = testfiles::home() + "/P";
    std::filesystem::create_directories(place);
    struct Case {
        bool package;
        mode_t mode;
    };
    for (const Case& c : {Case{false, 0444}, Case{false, 0640}, Case{false, 0755}, Case{true, 0700}, Case{true, 0750}}) {
        SCOPED_TRACE(::testing::Message() << (c.package ? "package " : "file ") << std::oct << c.mode);
        const std::string target = place + "/doc";
        std::filesystem::remove_all(target);
        c.package ? testfiles::write(target + "/page", "old") : testfiles::write(target, "old");
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        Ref<NSError> error;
        ASSERT_TRUE(write(c.package ? folderOf({{"page", fileOf("new")}}) : fileOf("new"), target, true, error));
        struct stat written {};
        ASSERT_EQ(stat(target.c_str(), &written), 0);
        EXPECT_EQ(written.st_mode & 07777, c.mode);
    }
}

// A package read, one file edited and the package written back atomically: every item keeps all twelve
// mode bits, and the edited file its access list (a named user who may write, a group that only reads).
TEST(NSFileWrapper, AnAtomicWriteBackKeepsEveryItemsModeAndAccessList) {
    testing_support::ScratchVolume ext4(testing_support::ScratchVolume::Ext4, testfiles::home() + "/ext4", "32m");
    if (!ext4.Mounted()) GTEST_SKIP() << ext4.Reason();
    const std::string package = ext4.Path() + "/doc.pkg";
    const std::pair<const char*, mode_t> items[] = {{"/secret.key", 0600}, {"/run.sh", 0755},     {"/tool", 04755},
                                                    {"/private/x.txt", 0640}, {"/private", 0700}, {"/shared.txt", 0640},
                                                    {"", 02775}};
    for (const auto& [item, mode] : items)
        if (item != std::string("/private") && item != std::string()) testfiles::write(package + item, item);
    for (const auto& [item, mode] : items) ASSERT_EQ(chmod((package + item).c_str(), mode), 0) << item;
    const std::string acl = testfiles::accessList({{testfiles::Owner, 6},
                                                   {testfiles::NamedUser, 6, 65534},
                                                   {testfiles::OwningGroup, 4},
                                                   {testfiles::Mask, 6},
                                                   {testfiles::Others, 0}});
    const std::string shared = package + "/shared.txt", aclName = "system.posix_acl_access";
    ASSERT_EQ(setxattr(shared.c_str(), aclName.c_str(), acl.data(), acl.size(), 0), 0);
    const auto modeOf = [&](const std::string& item) {
        struct stat info {};
        EXPECT_EQ(lstat((package + item).c_str(), &info), 0) << item;
        return info.st_mode & 07777;
    };
    std::map<std::string, mode_t> before;
    for (const auto& [item, mode] : items) before[item] = modeOf(item);

    Ref<NSError> error;
    auto wrapper = New<NSFileWrapper>(urlOf(package), 0, error);
    ASSERT_TRUE(wrapper->id());
    objc::Id children = objc::send<objc::Id>(wrapper->id(), "fileWrappers");
    wrapper->RemoveFileWrapper(New<NSFileWrapper>(objc::send<objc::Id>(children, "objectForKey:", objc::toNSString("shared.txt").get()), false));
    wrapper->AddRegularFile(NSData::CreateWithString("edited"), "shared.txt");
    ASSERT_TRUE(wrapper->Write(urlOf(package), 1, urlOf(package), error));

    EXPECT_EQ(testfiles::read(shared), "edited");
    for (const auto& [item, mode] : items) EXPECT_EQ(modeOf(item), before[item]) << std::oct << "'" << item << "' was " << before[item];
    std::string kept(acl.size() + 64, '\0');
    const ssize_t size = getxattr(shared.c_str(), aclName.c_str(), kept.data(), kept.size());
    EXPECT_EQ(kept.substr(0, static_cast<std::size_t>(std::max<ssize_t>(size, 0))), acl) << "the access list is kept";
}

// The working folders a killed write left beside its target go with the next write to that target, and
// an old package such a write had set aside comes back first where the target is missing. What only
// looks like one stays: a name the fresh-name maker cannot make, a link, a folder holding another
// target's name, one holding anything besides the target's name and its set-aside folder (the user's), and
// the folder of a write still running (holding it locked).
TEST(NSFileWrapper, TheNextWriteRemovesWhatAKilledWriteLeftAndNothingElse) {
    const std::string place = testfiles::home() + "/K", outside = testfiles::home() + "/outside";
    testfiles::write(outside + "/doc", "outside");
    const Tree others = {{".corvane-ABCDEFGHIJKL", "/"}, {".corvane-ABCDEFGHIJKL/doc", "left"},
                         {".corvane-abcdefghijk", "/"}, {".corvane-abcdefghijk/doc", "left"},
                         {".corvane-other0000000", "/"}, {".corvane-other0000000/other", "left"},
                         {".corvane-other0000000/.corvane-aside0000000", "/"},
                         {".corvane-other0000000/.corvane-aside0000000/other", "left"},
                         {".corvane-running00000", "/"}, {".corvane-running00000/doc", "left"},
                         {".corvane-link00000000", "-> " + outside},
                         // The user's own folders: the target's name and more, also in a set-aside folder.
                         {".corvane-bbbbbbbbbbb2", "/"}, {".corvane-bbbbbbbbbbb2/doc", "/"},
                         {".corvane-bbbbbbbbbbb2/doc/page", "mine"}, {".corvane-bbbbbbbbbbb2/notes.txt", "mine"},
                         {".corvane-bbbbbbbbbbb2/photo.jpg", "mine"}, {".corvane-nested000000", "/"},
                         {".corvane-nested000000/.corvane-inner0000000", "/"},
                         {".corvane-nested000000/.corvane-inner0000000/doc", "mine"},
                         {".corvane-nested000000/.corvane-inner0000000/keep.txt", "mine"}};
    struct Case {
        const char* name;
        bool atomically;
        Tree expected;
    };
    for (const Case& c : {Case{"atomic", true, {{"doc", "/"}, {"doc/page", "new"}}},
                          Case{"plain", false, {{"doc", "/"}, {"doc/page", "new"}, {"doc/kept", "old"}}}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(place);
        for (const auto& [name, contents] : others)
            if (contents != "/") contents[0] == '-' ? std::filesystem::create_symlink(outside, place + "/" + name)
                                                   : testfiles::write(place + "/" + name, contents);
        // Killed while writing, and killed between setting the old package aside and putting the new in.
        testfiles::write(place + "/.corvane-0killed00000/doc/page", "partial");
        testfiles::write(place + "/.corvane-1killed00000/doc/page", "whole");
        testfiles::write(place + "/.corvane-1killed00000/.corvane-aside0000000/doc/page", "old");
        testfiles::write(place + "/.corvane-1killed00000/.corvane-aside0000000/doc/kept", "old");
        // Killed between making the set-aside folder and moving the old package in (a volume that cannot swap).
        std::filesystem::create_directories(place + "/.corvane-2killed00000/.corvane-aside0000000");
        int running = open((place + "/.corvane-running00000").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(flock(running, LOCK_EX), 0);
        Ref<NSError> error;
        EXPECT_TRUE(write(folderOf({{"page", fileOf("new")}}), place + "/doc", c.atomically, error));
        close(running);
        Tree expected = others;
        expected.merge(Tree(c.expected));
        EXPECT_EQ(treeOf(place), expected);
        EXPECT_EQ(treeOf(outside), (Tree{{"doc", "outside"}}));
    }
}

TEST(NSFileWrapper, TwoChildrenOfOneNameKeepTwoKeysAndBothReachTheDisk) {
    auto folder = emptyFolder();
    String first = folder->AddFileWrapper(fileWith("one", "x.txt"));
    String second = folder->AddRegularFile(NSData::CreateWithString("two"), "x.txt");
    EXPECT_EQ(first, "x.txt");
    EXPECT_NE(second, first);
    EXPECT_EQ(folder->FileWrappers()->Count(), 2);
    std::string place = testfiles::home() + "/written";
    Ref<NSError> error;
    ASSERT_TRUE(folder->Write(urlOf(place), 0, nullptr, error));
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(testfiles::read(place + "/x.txt"), "one");
    EXPECT_EQ(testfiles::read(place + "/" + second.ToUTF8()), "two");
}

TEST(NSFileWrapper, ReadsAFolderBackAndSeesChangesThroughMatchAndRead) {
    std::string place = testfiles::home() + "/folder";
    testfiles::write(place + "/a.txt", "alpha");
    testfiles::write(place + "/sub/b.txt", "beta");
    Ref<NSError> error;
    auto read = New<NSFileWrapper>(urlOf(place), 0, error);
    ASSERT_NE(read->id(), nullptr);
    EXPECT_EQ(error, nullptr);
    EXPECT_TRUE(read->isDirectory());
    EXPECT_EQ(read->Filename(), "folder");
    EXPECT_EQ(read->FileWrappers()->Count(), 2);
    EXPECT_TRUE(read->MatchesContents(urlOf(place)));
    testfiles::write(place + "/a.txt", "changed");
    EXPECT_FALSE(read->MatchesContents(urlOf(place)));
    EXPECT_TRUE(read->Read(urlOf(place), 0, error));
    EXPECT_TRUE(read->MatchesContents(urlOf(place)));
    objc::Owned key = objc::toNSString("a.txt");
    auto child = New<NSFileWrapper>(read->FileWrappers()->Value(key.get()), false);
    EXPECT_EQ(child->RegularFileContents()->StringValue(), "changed");
}

// The reader leaves out what holds no contents (a FIFO, a socket): the folder it read still matches.
TEST(NSFileWrapper, AnUnchangedFolderMatchesThoughItHoldsItemsTheReaderLeftOut) {
    std::string place = testfiles::home() + "/folder";
    testfiles::write(place + "/a.txt", "alpha");
    ASSERT_EQ(mkfifo((place + "/fifo").c_str(), 0600), 0);
    Ref<NSError> error;
    auto read = New<NSFileWrapper>(urlOf(place), 0, error);
    ASSERT_NE(read->id(), nullptr);
    EXPECT_EQ(read->FileWrappers()->Count(), 1);
    EXPECT_TRUE(read->MatchesContents(urlOf(place)));
}

TEST(NSFileWrapper, ARealLinkReadsAsALink) {
    std::string target = testfiles::home() + "/target.txt", link = testfiles::home() + "/link";
    testfiles::write(target, "t");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    Ref<NSError> error;
    auto read = New<NSFileWrapper>(urlOf(link), 0, error);
    ASSERT_NE(read->id(), nullptr);
    EXPECT_TRUE(read->isSymbolicLink());
    ASSERT_NE(read->SymbolicLinkURL(), nullptr);
    EXPECT_EQ(read->SymbolicLinkURL()->Path(), String(target));
    EXPECT_TRUE(read->MatchesContents(urlOf(link)));
}

TEST(NSFileWrapper, AMissingItemGivesAWrapperOfNilAndAnError) {
    Ref<NSError> error;
    auto missing = New<NSFileWrapper>(urlOf(testfiles::home() + "/missing"), 0, error);
    EXPECT_EQ(missing->Operator_Compare(nullptr), 0);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Code(), 260);
    auto kept = error;
    auto folder = emptyFolder();
    EXPECT_FALSE(folder->Read(urlOf(testfiles::home() + "/missing"), 0, error));
    EXPECT_NE(error, kept);
}

TEST(NSFileWrapper, AnUnwritablePlaceAnswersFalseAndAnError) {
    std::string locked = testfiles::home() + "/locked";
    std::filesystem::create_directories(locked);
    chmod(locked.c_str(), 0500);
    bool root = access((locked + "/.").c_str(), W_OK) == 0;  // root writes anywhere: use a place that is no folder
    std::string place = root ? "/proc/corvane/out" : locked + "/out";
    Ref<NSError> error;
    auto folder = emptyFolder();
    folder->AddRegularFile(NSData::CreateWithString("x"), "x.txt");
    EXPECT_FALSE(folder->Write(urlOf(place), 0, nullptr, error));
    ASSERT_NE(error, nullptr);
    EXPECT_GE(error->Code(), 4);
    auto file = fileWith("x", "x.txt");
    EXPECT_FALSE(objc::send<objc::BOOL>(file->id(), "writeToFile:atomically:updateFilenames:",
                                        objc::toNSString(place).get(), objc::BOOL{1}, objc::BOOL{0}) & 1);
    chmod(locked.c_str(), 0700);
}

TEST(NSFileWrapper, AWrittenFileTakesItsNameAndItsAnswersKeepTheirOwnReference) {
    auto file = fileWith("contents", "named.txt");
    std::string place = testfiles::home() + "/named.txt";
    Ref<NSError> error = New<NSError>();
    auto before = error;
    ASSERT_TRUE(file->Write(urlOf(place), 2, nullptr, error));
    EXPECT_EQ(error, before);
    EXPECT_EQ(file->Filename(), "named.txt");
    Ref<NSData> contents = file->RegularFileContents();
    file.reset();
    EXPECT_EQ(contents->StringValue(), "contents");
}

TEST(Ownership, FileWrapperWrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({{"NSFileWrapper",
                                [] {
                                    objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass("NSFileWrapper"), "alloc");
                                    return objc::send<objc::Id>(allocated, "initDirectoryWithFileWrappers:",
                                                                Cocoa::NSDictionary::Create()->id());
                                },
                                ownership::wrapAs<NSFileWrapper>()}});
}
